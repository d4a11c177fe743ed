#pragma once

// What the tests on the real widgets share: readable colours in failures, the colour of one
// logical pixel, a record of what a widget is asked to paint, and answers to a modal dialog given
// from inside its event loop. Free of GoogleTest, so that the benchmarks can use it too.

#include <QApplication>
#include <QColor>
#include <QDialog>
#include <QEvent>
#include <QImage>
#include <QObject>
#include <QPaintEvent>
#include <QPoint>
#include <QPushButton>
#include <QRegion>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <ostream>
#include <utility>

// Found by GoogleTest's printer beside QColor, in the global namespace.
inline void PrintTo(const QColor& c, std::ostream* os)
{
    if (!c.isValid()) {
        *os << "(not one colour)";
        return;
    }
    *os << "rgb(" << c.red() << ", " << c.green() << ", " << c.blue() << ")";
    if (c.alpha() != 255) *os << " alpha " << c.alpha();
}

namespace pigmora::test {

// ---- Pixels ----

// The colour of one logical pixel; invalid unless all device pixels under it agree.
inline QColor logicalPixel(const QImage& image, QPoint p)
{
    const int ratio = qRound(image.devicePixelRatio());
    const QRgb first = image.pixel(p * ratio);
    for (int dy = 0; dy < ratio; ++dy) {
        for (int dx = 0; dx < ratio; ++dx) {
            if (image.pixel(p.x() * ratio + dx, p.y() * ratio + dy) != first) return {};
        }
    }
    return QColor(first);
}

// Collects the regions of the paint events of the widgets it is installed on.
class PaintRecorder : public QObject {
public:
    QRegion painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

// ---- Modal dialogs ----
//
// The next modal dialog is reached from inside its event loop, once it is open. Nothing is
// asserted in there: a failed check would leave the dialog open; callers record what they see
// and assert once the dialog has returned. A watchdog closes whatever is still open, so a dialog
// that never shows or ignores its answer fails the test instead of hanging it.

// Gives the dialog its answer once it is shown (and, if asked, active too).
class ModalAnswer {
public:
    enum class When { Shown, Active };

    explicit ModalAnswer(std::function<void(QDialog&)> answer, When when = When::Active,
                         int watchdogMs = 5000)
        : answer_(std::move(answer))
    {
        QObject::connect(&poll_, &QTimer::timeout, [this, when] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr || !dialog->isVisible()) return;
            if (when == When::Active && !dialog->isActiveWindow()) return;
            poll_.stop();
            answer_(*dialog);
        });
        poll_.start(1);
        watchdog_.setSingleShot(true);
        QObject::connect(&watchdog_, &QTimer::timeout, [] {
            if (QWidget* open = QApplication::activeModalWidget()) open->close();
        });
        watchdog_.start(watchdogMs);
    }

private:
    std::function<void(QDialog&)> answer_;
    QTimer poll_;
    QTimer watchdog_;
};

// Looks at the next modal dialog once it is shown, then closes it.
class WhileModal {
public:
    explicit WhileModal(std::function<void(QDialog&)> look)
        : answer_(
              [this, look = std::move(look)](QDialog& dialog) {
                  look(dialog);
                  seen_ = true;
                  dialog.close();
              },
              ModalAnswer::When::Shown, 10000)
    {
    }

    bool seen() const { return seen_; }

private:
    bool seen_ = false;
    ModalAnswer answer_;
};

// Ways a player leaves an end-of-game dialog.
namespace answers {

inline QPushButton* button(QDialog& d, const char* name)
{
    return d.findChild<QPushButton*>(QLatin1String(name));
}
// A key as the keyboard gives it: to the focus widget, or to the dialog once nothing has focus.
inline void press(QDialog& d, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus != nullptr ? focus : &d, key, modifiers);
}
inline void clickYes(QDialog& d)
{
    QTest::mouseClick(button(d, "cmdYes"), Qt::LeftButton);
}
inline void clickNo(QDialog& d)
{
    QTest::mouseClick(button(d, "cmdNo"), Qt::LeftButton);
}
// Mnemonic clicks land about 100 ms later, inside the dialog's own loop.
inline void altY(QDialog& d)
{
    press(d, Qt::Key_Y, Qt::AltModifier);
}
inline void altN(QDialog& d)
{
    press(d, Qt::Key_N, Qt::AltModifier);
}
inline void space(QDialog& d)
{
    press(d, Qt::Key_Space);
}
// A close by the window system, as a window manager's close command does it.
inline void closeByWindowSystem(QDialog& d)
{
    d.windowHandle()->close();
}

}  // namespace answers

}  // namespace pigmora::test
