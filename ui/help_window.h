#pragma once

// How to play: modeless, one instance owned by the main window, brought forward when asked again.

#include <QWidget>

namespace pigmora::ui {

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);
};

}  // namespace pigmora::ui
