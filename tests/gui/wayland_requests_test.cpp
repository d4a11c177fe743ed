// The request numbers the game sends name the requests of the hand-written protocol tables: a
// number off by one sends another request, which the compositor answers by closing the connection.

#include "common/wayland_desktop.h"

#include <gtest/gtest.h>
#include <wayland-client.h>

#include <cstdint>
#include <string>

namespace pigmora::ui {
namespace {

using namespace wayland::request;

// One row of the check: the request number is used as an index into the interface's methods array,
// and the entry found there must carry the given name.
struct Named {
    const wl_interface& interface;
    std::uint32_t request;
    const char* name;
};

TEST(WaylandRequests, EachNumberNamesItsRequestInItsInterface)
{
    // kDestroy is paired with three interfaces, so destroy must sit at the same index in all three
    // tables; the activation token has its own kTokenDestroy.
    const Named requests[] = {
        {wayland::xdgSystemBellV1, kDestroy, "destroy"},
        {wayland::xdgSystemBellV1, kSystemBellRing, "ring"},
        {wayland::gtkShell1, kGetGtkSurface, "get_gtk_surface"},
        {wayland::gtkShell1, kGtkShellBell, "system_bell"},
        {wayland::gtkSurface1, kGtkSurfaceModal, "set_modal"},
        {wayland::xdgWmDialogV1, kGetXdgDialog, "get_xdg_dialog"},
        {wayland::xdgDialogV1, kDestroy, "destroy"},
        {wayland::xdgDialogV1, kDialogModal, "set_modal"},
        {wayland::xdgDecorationManagerV1, kGetDecoration, "get_toplevel_decoration"},
        {wayland::xdgToplevelDecorationV1, kDestroy, "destroy"},
        {wayland::xdgToplevelDecorationV1, kSetDecorationMode, "set_mode"},
        {wayland::xdgActivationV1, kGetToken, "get_activation_token"},
        {wayland::xdgActivationV1, kActivate, "activate"},
        {wayland::xdgActivationTokenV1, kTokenSerial, "set_serial"},
        {wayland::xdgActivationTokenV1, kTokenSurface, "set_surface"},
        {wayland::xdgActivationTokenV1, kTokenCommit, "commit"},
        {wayland::xdgActivationTokenV1, kTokenDestroy, "destroy"},
    };
    for (const Named& r : requests) {
        // Names the row in a failure message, for example the interface's name followed by
        // ".set_mode", since every row fails at the same two lines.
        SCOPED_TRACE(std::string(r.interface.name) + "." + r.name);
        // Must come before the name check, which would otherwise read past the end of methods;
        // being an ASSERT, a failure here ends the test and leaves later rows unchecked.
        ASSERT_LT(r.request, static_cast<std::uint32_t>(r.interface.method_count));
        // Compares the text, not the pointers, and lets the loop go on after a mismatch.
        EXPECT_STREQ(r.interface.methods[r.request].name, r.name);
    }
}

}  // namespace
}  // namespace pigmora::ui
