#include "dialogs/end_dialogs.h"

#include "dialogs/modal_guard.h"

#include "common/fonts.h"
#include "common/layout.h"
#include "pictures/pictures.h"
#include "common/to_qt.h"
#include "dialogs/caption_bar.h"
#include "dialogs/labels.h"

#include <QDialog>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>

namespace pigmora::ui {

namespace {

struct EndLayout {
    const char* name;
    const char* caption;
    QRect client;  // at the main window's own place
    Picture face;
    QPoint facePos;
    const char* question;
    QPoint questionPos;
    const char* yesText;
    QRect yesRect;
    QRect noRect;
};

const EndLayout kWinLayout{
    "frmWin",     "Congratulations - You're A Winner!",
    toQRect(layout::kWinDialogRect),
    Picture::Grin,   {32, 24},
    "Play Again?", {96, 24},
    "&Yes Please!", {24, 88, 105, 33},
    {144, 88, 97, 33},
};

const EndLayout kLoseLayout{
    "frmLose",    "Sorry, You Lose!",
    toQRect(layout::kLoseDialogRect),
    Picture::Straight, {8, 24},
    "Try Again?", {24, 64},
    "&Yes, OK",   {8, 96, 73, 33},
    {96, 96, 65, 33},
};

// Where the client area of the main window is now: a main window's central widget, or the
// parent's top-level window itself; without a parent, the main window's own place. The dialogs
// are placed against it so that they keep their spot over the board when the main window moved.
QPoint mainClientOrigin(const QWidget* parent)
{
    if (parent == nullptr)
        return toQPoint(layout::kClientOrigin);
    const QWidget* client = parent->window();
    if (const auto* main = qobject_cast<const QMainWindow*>(client); main && main->centralWidget())
        client = main->centralWidget();
    return client->mapToGlobal(QPoint(0, 0));
}

class EndDialog final : public EndOfGameDialog {
public:
    EndDialog(QWidget* parent, const EndLayout& layout, DialogOutcome& outcome,
              const std::function<void()>& onPlayAgain, const AccessibleBlock& block)
        : EndOfGameDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
          guard_(new ModalGuard(*this, block))
    {
        setUpWindow(layout, parent);
        addFaceAndQuestion(layout);
        addButtons(layout, outcome, onPlayAgain);
        frame_ = new OwnCaptionFrame(this);
    }

    // The guard goes first, while the main window and this dialog are whole: it lets go of them.
    ~EndDialog() override { delete guard_; }

    // On Wayland, and under a window manager whose caption bar would cut the caption short, the
    // dialog draws its own caption bar (dialogs/caption_bar.h). What the desktop is told of it is
    // the guard's.
    void setVisible(bool visible) override
    {
        if (visible) frame_->beforeShow();
        else guard_->hiding();
        QDialog::setVisible(visible);
        if (visible) guard_->shown();
    }

protected:
    // Activating the window hands the focus back with a reason that hides its drawing again.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn &&
            static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason) {
            setAttribute(Qt::WA_KeyboardFocusChange);
        }
        return QDialog::eventFilter(watched, event);
    }

    // Neither button is a cancel button, so Escape leaves the dialog open. A close by the window
    // system still goes through closeEvent and reject(), and changes nothing else.
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->matches(QKeySequence::Cancel)) {
            event->accept();
            return;
        }
        QDialog::keyPressEvent(event);
    }

private:
    OwnCaptionFrame* frame_ = nullptr;

    // The caption, the cyan face and the place over the board. The caption bar shows the caption
    // alone: the flags ask for a title and no buttons, and a blank icon of its own keeps the main
    // window's from being handed down to it.
    void setUpWindow(const EndLayout& layout, const QWidget* parent)
    {
        setObjectName(QLatin1String(layout.name));
        setWindowTitle(QString::fromUtf8(layout.caption));
        QPixmap blank(16, 16);
        blank.fill(Qt::transparent);
        setWindowIcon(QIcon(blank));
        setFont(uiFont(TextSize::Normal));

        QPalette cyan = palette();
        cyan.setColor(QPalette::Window, QColor(128, 255, 255));
        setPalette(cyan);
        setAutoFillBackground(true);

        setFixedSize(layout.client.size());
        const QPoint offset = layout.client.topLeft() - toQPoint(layout::kClientOrigin);
        setGeometry(QRect(mainClientOrigin(parent) + offset, layout.client.size()));
    }

    void addFaceAndQuestion(const EndLayout& layout)
    {
        auto* face = new FaceLabel(layout.face, this);
        face->setObjectName(QStringLiteral("Image1"));
        face->setGeometry(QRect(layout.facePos, QSize(32, 32)));
        addTextLabel(this, "Label1", QString::fromUtf8(layout.question),
                     uiFont(TextSize::Title, true), layout.questionPos);
    }

    void addButtons(const EndLayout& layout, DialogOutcome& outcome,
                    const std::function<void()>& onPlayAgain)
    {
        auto* yes = addButton("cmdYes", layout.yesText, layout.yesRect);
        auto* no = addButton("cmdNo", "&No Way!", layout.noRect);
        setTabOrder(yes, no);
        yes->setFocus();
        // The style draws the focus only once the keyboard has moved it; here it shows from the
        // start, since the space bar already chooses the focused button.
        setAttribute(Qt::WA_KeyboardFocusChange);
        yes->installEventFilter(this);
        no->installEventFilter(this);

        // A mnemonic click lands later; once one button has decided, a second one changes nothing.
        connect(yes, &QPushButton::clicked, this, [this, &outcome, onPlayAgain] {
            if (outcome != DialogOutcome::Dismissed)
                return;
            outcome = DialogOutcome::PlayAgain;
            const QPointer<EndDialog> self(this);
            onPlayAgain();
            if (!self)
                return;
            // The game goes on in the main window: never left minimised behind the dialog.
            guard_->restoreMain();
            self->accept();
        });
        connect(no, &QPushButton::clicked, this, [this, &outcome] {
            if (outcome != DialogOutcome::Dismissed)
                return;
            outcome = DialogOutcome::Quit;
            reject();
        });
    }

    QPushButton* addButton(const char* name, const char* text, const QRect& rect)
    {
        auto* button = new QPushButton(QString::fromUtf8(text), this);
        button->setObjectName(QLatin1String(name));
        button->setFont(uiFont(TextSize::Normal));
        button->setGeometry(rect);
        // Return picks neither button.
        button->setAutoDefault(false);
        button->setDefault(false);
        return button;
    }

    ModalGuard* guard_;  // a child of the dialog
};

// The dialog is made afresh and deleted here; the QPointer copes with a parent that took it along.
DialogOutcome run(QPointer<EndDialog> dialog, const DialogOutcome& outcome)
{
    dialog->exec();
    delete dialog;
    return outcome;
}

}  // namespace

DialogOutcome runWinDialog(QWidget* parent, const std::function<void()>& onPlayAgain,
                           const AccessibleBlock& block)
{
    DialogOutcome outcome = DialogOutcome::Dismissed;
    return run(new EndDialog(parent, kWinLayout, outcome, onPlayAgain, block), outcome);
}

DialogOutcome runLoseDialog(QWidget* parent, const QString& finalScore, const QString& comment,
                            const std::function<void()>& onPlayAgain, const AccessibleBlock& block)
{
    DialogOutcome outcome = DialogOutcome::Dismissed;
    auto* dialog = new EndDialog(parent, kLoseLayout, outcome, onPlayAgain, block);

    const QFont scoreFont = uiFont(TextSize::Medium, true);
    QLabel* scoreCaption =
        addTextLabel(dialog, "Label2", QStringLiteral("Final Score  ="), scoreFont, {16, 0});
    QLabel* scoreLabel = addLabel(dialog, "lblFinal", finalScore, scoreFont);
    scoreLabel->setGeometry(120, 0, 41, 17);
    QLabel* commentLabel = addLabel(dialog, "lblComment", comment, uiFont(TextSize::Normal, true));
    commentLabel->setWordWrap(true);
    commentLabel->setGeometry(48, 24, 113, 41);
    // Assistive tools read the children in their order: the final score and the comment come
    // before the question and the buttons. Their texts lie apart, so the picture stays the same.
    for (QLabel* label : {commentLabel, scoreLabel, scoreCaption}) label->lower();

    return run(dialog, outcome);
}

}  // namespace pigmora::ui
