#pragma once

// What keeps assistive tools from pressing anything behind an end-of-game dialog, as the toolkit
// keeps the mouse and the keys from it. The main window, which knows the accessibility tree
// (a11y/modal_block.h), hands one to each dialog it opens; a dialog without one is modal for the
// mouse and the keys alone.

#include <functional>
#include <memory>

class QMainWindow;

namespace pigmora::ui {

// Made for the main window as a dialog over it is made; the dialog drops what it returns as it
// ends, which lets the window go. Empty: nothing is blocked beyond what the toolkit blocks.
using AccessibleBlock = std::function<std::shared_ptr<void>(QMainWindow& main)>;

}  // namespace pigmora::ui
