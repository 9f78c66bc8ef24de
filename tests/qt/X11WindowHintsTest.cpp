#include "window/qt/Form1.h"
#include "window/qt/X11Properties.h"
#include "window/qt/X11WindowHints.h"

#include <QImage>
#include <QTest>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

// Form1's own X11 hints, read back from the X server over Qt's connection.
// Runs on the xcb platform, so it needs DISPLAY.

namespace velquarin {
namespace {

class X11WindowHints : public testing::Test {
protected:
    void SetUp() override
    {
        // A skip in SetUp also keeps the test body from running, so the helpers below can use the
        // connection without a null check.
        connection = x11::qtConnection();
        if (connection == nullptr)
            GTEST_SKIP() << "needs the xcb platform and DISPLAY";
    }

    xcb_atom_t atom(std::string_view name) const
    {
        // The 0 asks the server to create a name it does not know yet, so XCB_ATOM_NONE comes back
        // only when the request itself fails.
        const auto cookie = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data());
        const x11::ReplyPtr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookie, nullptr));
        return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }

    std::vector<std::uint32_t> property(const QWidget& window, std::string_view name) const
    {
        // The length limit counts 32-bit units, so 1 << 20 allows 4 MiB. The five icon sizes need
        // 8266 values, far below that.
        const auto cookie = xcb_get_property(connection, 0, static_cast<xcb_window_t>(window.winId()), atom(name),
            XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 20);
        const x11::ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection, cookie, nullptr));
        // A property that is not set has format 0, so it gives an empty list just as a failed
        // request does.
        if (!reply || reply->format != 32)
            return {};
        const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
        // The value length is in bytes; divided by 4 it is the number of 32-bit values.
        return {values, values + xcb_get_property_value_length(reply.get()) / 4};
    }

    bool skipsTaskbar(const QWidget& window) const
    {
        const auto states = property(window, "_NET_WM_STATE");
        return std::find(states.begin(), states.end(), atom("_NET_WM_STATE_SKIP_TASKBAR")) != states.end();
    }

    // _NET_WM_STATE as the hints leave it on a window not yet mapped, which
    // holds these states from before, as a window manager may leave them.
    std::vector<std::uint32_t> stateAfterHints(std::initializer_list<std::string_view> left) const
    {
        Form1 form(onlyC);
        std::vector<xcb_atom_t> atoms;
        for (const auto name : left)
            atoms.push_back(atom(name));
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(form.winId()),
            atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 32, static_cast<std::uint32_t>(atoms.size()), atoms.data());
        xcb_flush(connection);
        applyX11WindowHints(form);
        return property(form, "_NET_WM_STATE");
    }

    xcb_connection_t* connection = nullptr;
    const SerialLookup onlyC = [] { return SerialPair{1, std::nullopt}; };
};

// The flag 0x3 is 0x1 + 0x2, the functions 0x24 are 0x4 + 0x20, and the decorations 0x1a are 0x2 +
// 0x8 + 0x10.
TEST_F(X11WindowHints, OfferMoveAndCloseOnly)
{
    Form1 form(onlyC);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // flags: functions and decorations; functions: move and close; decorations:
    // border, title and menu.
    EXPECT_EQ(property(form, "_MOTIF_WM_HINTS"), (std::vector<std::uint32_t>{0x3, 0x24, 0x1a, 0, 0}));
}

TEST_F(X11WindowHints, GiveTheProgramsIconAtTheSizesWindowManagersShow)
{
    Form1 form(onlyC);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const auto icon = property(form, "_NET_WM_ICON");
    // Width, height, then the pixels as 0xAARRGGBB, for each size.
    std::vector<int> sizes;
    std::vector<std::uint32_t> pixels48;
    // Stops at the end of the data or at an entry that is not square. A 16-pixel icon takes 2 +
    // 256 values, so the next one starts at index 258.
    for (std::size_t at = 0; at + 2 <= icon.size() && icon[at] == icon[at + 1];) {
        const std::size_t side = icon[at];
        if (side == 48)
            pixels48.assign(icon.begin() + long(at + 2), icon.begin() + long(at + 2 + side * side));
        sizes.push_back(int(side));
        at += 2 + side * side;
    }
    EXPECT_EQ(sizes, (std::vector<int>{16, 24, 32, 48, 64}));
    // ARGB32 is not premultiplied, so its pixels compare directly with the property's values.
    const QImage png
        = QImage(":/source/icons/hicolor/48x48/apps/com.tolbrena.velquarin.png").convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(pixels48.size(), std::size_t(48 * 48));
    int different = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x)
            different += pixels48[std::size_t(y * 48 + x)] != png.pixel(x, y);
    EXPECT_EQ(different, 0) << "the icon is the desktop entry's, with its transparency";
}

TEST_F(X11WindowHints, KeepTheWindowOutOfTheTaskbarOnEveryShow)
{
    Form1 form(onlyC);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_TRUE(skipsTaskbar(form));

    form.hide();
    // Gives the unmapping time to go through before the state is deleted.
    QTest::qWait(200);
    // What the window manager does to a withdrawn window, done here so that
    // the result does not depend on which one runs.
    xcb_delete_property(connection, static_cast<xcb_window_t>(form.winId()), atom("_NET_WM_STATE"));
    // xcb queues requests, and the flush sends the deletion to the server.
    xcb_flush(connection);
    // Without this check the last one could pass on a state left over from the first show.
    ASSERT_FALSE(skipsTaskbar(form));

    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_TRUE(skipsTaskbar(form));
}

// Window managers that keep the state of a window they minimised, or forget to
// clear HIDDEN, leave it there when the window is shown again. The hints are
// applied to a window not yet mapped here, before any window manager rewrites
// the state.
TEST_F(X11WindowHints, NameEachStateOnceAndNoStaleHiddenBeforeShowingAgain)
{
    EXPECT_EQ(stateAfterHints({"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_HIDDEN", "_NET_WM_STATE_ABOVE"}),
        (std::vector<std::uint32_t>{atom("_NET_WM_STATE_ABOVE"), atom("_NET_WM_STATE_SKIP_TASKBAR")}));
}

// A window manager that leaves a withdrawn window's state as it was (awesome)
// takes the window in again in that state when it is shown again.
TEST_F(X11WindowHints, LeaveNoMaximisedFullScreenOrShadedStateBeforeShowingAgain)
{
    EXPECT_EQ(
        stateAfterHints({"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ", "_NET_WM_STATE_SKIP_TASKBAR",
            "_NET_WM_STATE_FULLSCREEN", "_NET_WM_STATE_SHADED", "_NET_WM_STATE_STICKY"}),
        (std::vector<std::uint32_t>{atom("_NET_WM_STATE_STICKY"), atom("_NET_WM_STATE_SKIP_TASKBAR")}));
}

// A dialog without a parent would be made transient for Qt's unmapped leader
// window, and GNOME's window manager lists such a dialog in the taskbar.
TEST_F(X11WindowHints, AreThoseOfAPlainWindowNotOfADialog)
{
    Form1 form(onlyC);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(property(form, "WM_TRANSIENT_FOR"), std::vector<std::uint32_t>{});
    EXPECT_EQ(property(form, "_NET_WM_WINDOW_TYPE"), std::vector<std::uint32_t>{atom("_NET_WM_WINDOW_TYPE_NORMAL")});
}

} // namespace
} // namespace velquarin
