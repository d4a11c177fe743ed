// Placeholder until the dialogs land: every end-of-game dialog answers "play again" at once.
#include "end_dialogs.h"

namespace pigmora::ui {

DialogOutcome runWinDialog(QWidget*, const std::function<void()>& onPlayAgain)
{
    onPlayAgain();
    return DialogOutcome::PlayAgain;
}

DialogOutcome runLoseDialog(QWidget*, const QString&, const QString&,
                            const std::function<void()>& onPlayAgain)
{
    onPlayAgain();
    return DialogOutcome::PlayAgain;
}

}  // namespace pigmora::ui
