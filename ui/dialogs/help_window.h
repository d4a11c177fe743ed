#pragma once

// How to play: modeless, one instance owned by the main window, brought forward when asked again.
// Closing it by its frame only hides it, so the same window can be shown again.

#include <QWidget>

namespace pigmora::ui {

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    // Always a top-level window, also when given a parent.
    explicit HelpWindow(QWidget* parent = nullptr);

    // Shows the window (restored if minimised), in front of the others and active.
    void bringToFront();
};

}  // namespace pigmora::ui
