#pragma once

// While an end-of-game dialog is open, nothing behind it can be pressed through the
// accessibility tree either.

#include <QAction>
#include <QList>
#include <QPalette>
#include <QPointer>

class QMainWindow;
class QWidget;

namespace pigmora::ui {

// While one lives, an end-of-game dialog holds `window`: what assistive tools can press in it
// (spaces, palette boxes, menu entries) does nothing and reads as not enabled, as the mouse and
// the keys cannot reach it either. Nothing changes on the screen.
class ModalBlock {
public:
    explicit ModalBlock(QMainWindow& window);
    ~ModalBlock();
    ModalBlock(const ModalBlock&) = delete;
    ModalBlock& operator=(const ModalBlock&) = delete;

private:
    QPointer<QMainWindow> window_;
    QList<QPointer<QAction>> disabled_;
    QPalette menuBarPalette_;
    bool menuBarHadPalette_ = false;
};

// Whether an end-of-game dialog holds the window that `widget` lies in.
bool blockedByDialog(const QWidget* widget);

}  // namespace pigmora::ui
