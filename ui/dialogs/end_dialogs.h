#pragma once

// The win and lose dialogs: modal, made afresh each time, returning when closed.

#include "dialogs/accessible_block.h"

#include <QDialog>
#include <QString>
#include <functional>

class QWidget;

namespace pigmora::ui {

enum class DialogOutcome {
    PlayAgain,  // the accepting button; onPlayAgain has run before the dialog closed
    Quit,       // the refusing button; the caller ends the program
    Dismissed,  // closed by the window system; nothing else happened
};

// The class of the win and lose dialogs, by which assistive tools know them (a11y/accessible_tree.h).
class EndOfGameDialog : public QDialog {
    Q_OBJECT
protected:
    using QDialog::QDialog;
};

// onPlayAgain runs inside the dialog's event loop, before the dialog closes. `block` holds the
// parent's main window while the dialog is open (dialogs/accessible_block.h).
DialogOutcome runWinDialog(QWidget* parent, const std::function<void()>& onPlayAgain,
                           const AccessibleBlock& block = {});
DialogOutcome runLoseDialog(QWidget* parent, const QString& finalScore, const QString& comment,
                            const std::function<void()>& onPlayAgain,
                            const AccessibleBlock& block = {});

}  // namespace pigmora::ui
