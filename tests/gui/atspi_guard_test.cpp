// The guard in front of the toolkit's tree on the accessibility bus: what it answers itself and
// what it hands on, and where it takes the toolkit's place. Offscreen there is no bridge, and the
// guard must find nothing; the AT-SPI run (a11y_atspi.sh) has the real one.

#include "qt_app.h"

#include "a11y/accessible_tree.h"
#include "platform/atspi_guard.h"
#include "widgets/accessible_label.h"
#include "widgets/score_and_palette.h"

#include <QAccessible>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

using pigmora::ui::AtspiCall;
using pigmora::ui::AtspiVerdict;

// QDBusConnection(name) attaches to a connection already open under that name and opens none
// itself, so the tests see the connection the toolkit made, or a disconnected one where there is
// no bridge.
const QString kConnection = QStringLiteral("a11y");
// The object is registered here as a QDBusVirtualObject, which also serves the nodes below. That
// is why kRoot is handed to introspect() and never looked up on the connection.
const QString kPath = QStringLiteral("/org/a11y/atspi/accessible");
const QString kRoot = QStringLiteral("/org/a11y/atspi/accessible/root");

// Set and non-empty counts as yes, so a value of "0" also means that a bridge is expected.
bool bridgeExpected() { return !qEnvironmentVariableIsEmpty("PIGMORA_A11Y_BRIDGE"); }

// The program's order: the application, then its bus guard, held until the application ends.
class GuardedApp final : public QtAppEnvironment<QApplication> {
public:
    void SetUp() override
    {
        QtAppEnvironment::SetUp();
        guard_.emplace();
        // A timeout is not reported here. The install tests assert QAccessible::isActive()
        // themselves, so a bridge that fails to start shows up there, and an offscreen run does
        // not spend the ten seconds waiting.
        if (bridgeExpected()) (void)QTest::qWaitFor([] { return QAccessible::isActive(); }, 10000);
        QCoreApplication::processEvents();  // the guard is put in place once the loop runs on
    }
    void TearDown() override
    {
        // The reverse of SetUp: the guard has to go while the application still exists, so it is
        // reset before the base class tears down.
        guard_.reset();
        QtAppEnvironment::TearDown();
    }

private:
    // Optional because this environment object is built during static initialization, before SetUp
    // has run the base class. The guard must not exist until then.
    std::optional<pigmora::ui::AccessibilityBusGuard> guard_;
};

// Registration happens as a side effect of initializing this constant, ahead of the test run.
// googletest takes ownership of the environment, so nothing here deletes it.
const auto* const kApp = testing::AddGlobalTestEnvironment(new GuardedApp);

// Three interfaces as the toolkit introspects them, without the <node> around them.
const QString kNode = QStringLiteral(R"xml(
  <interface name="org.a11y.atspi.Accessible">
    <property access="read" type="s" name="Name"/>
    <method name="GetChildAtIndex">
      <arg direction="in" type="i" name="index"/>
      <arg direction="out" type="(so)"/>
    </method>
    <method name="GetChildren"><arg direction="out" type="a(so)"/></method>
  </interface>
  <interface name="org.a11y.atspi.Component">
    <method name="GetAccessibleAtPoint">
      <arg direction="in" type="i" name="x"/>
      <arg direction="in" type="i" name="y"/>
      <arg direction="in" type="u" name="coord_type"/>
      <arg direction="out" type="(so)"/>
    </method>
  </interface>
  <interface name="org.a11y.atspi.Value">
    <property access="readwrite" type="d" name="CurrentValue"/>
    <method name="SetCurrentValue"><arg direction="in" type="d" name="value"/></method>
  </interface>
)xml");

// The judgement takes the node's introspection text and a description of the call, so these cases
// need no bridge and run offscreen too.
TEST(AtspiGuardVerdicts, MalformedCallsAreAnsweredAndTheRestHandedOn)
{
    const QString props = QStringLiteral("org.freedesktop.DBus.Properties");
    const QString acc = QStringLiteral("org.a11y.atspi.Accessible");
    const QString comp = QStringLiteral("org.a11y.atspi.Component");
    const QString value = QStringLiteral("org.a11y.atspi.Value");
    struct Row {
        // Printed with a failing row, since the verdict alone would not tell which case it was.
        const char* what;
        // In order: interface, member, argument signature, then the interface and the property
        // that a Properties call names in its arguments. The last two stay empty for other calls.
        AtspiCall call;
        AtspiVerdict verdict;
    };
    // Undeclared names are not all refused. Locale is absent from the Accessible interface, yet
    // its Get is forwarded, while AccessibleAtPoint is refused because Component declares a method
    // GetAccessibleAtPoint. SetCurrentValue with "d" matches its declaration and is still
    // InvalidArgs, because CurrentValue is a writable property; the same change through
    // Properties.Set with "ssv" is forwarded. GetAll with "s" gets NoProperties both for an empty
    // interface name and for a declared one.
    const Row rows[] = {
        {"GetAll of everything", {props, "GetAll", "s", "", ""}, AtspiVerdict::NoProperties},
        {"GetAll of an interface", {props, "GetAll", "s", comp, ""}, AtspiVerdict::NoProperties},
        {"GetAll of one not here", {props, "GetAll", "s", "org.a11y.atspi.Text", ""}, AtspiVerdict::UnknownInterface},
        {"GetAll with nothing", {props, "GetAll", "", "", ""}, AtspiVerdict::InvalidArgs},
        {"Get of a property", {props, "Get", "ss", acc, "Name"}, AtspiVerdict::Forward},
        {"Get of one the toolkit may know", {props, "Get", "ss", acc, "Locale"}, AtspiVerdict::Forward},
        {"Get with one argument", {props, "Get", "s", acc, ""}, AtspiVerdict::InvalidArgs},
        {"Get of a method's name", {props, "Get", "ss", comp, "AccessibleAtPoint"}, AtspiVerdict::InvalidArgs},
        {"Get on an interface not here", {props, "Get", "ss", "org.a11y.atspi.Text", "CaretOffset"},
         AtspiVerdict::UnknownInterface},
        {"Set of a writable property", {props, "Set", "ssv", value, "CurrentValue"}, AtspiVerdict::Forward},
        {"Set of a read-only one through its method", {props, "Set", "ssv", acc, "Name"}, AtspiVerdict::Forward},
        {"Set short of its value", {props, "Set", "ss", value, "CurrentValue"}, AtspiVerdict::InvalidArgs},
        {"another Properties member", {props, "Fetch", "", "", ""}, AtspiVerdict::UnknownMethod},
        {"a method as declared", {acc, "GetChildAtIndex", "i", "", ""}, AtspiVerdict::Forward},
        {"a method with none", {acc, "GetChildAtIndex", "", "", ""}, AtspiVerdict::InvalidArgs},
        {"a method with the wrong type", {acc, "GetChildAtIndex", "s", "", ""}, AtspiVerdict::InvalidArgs},
        {"a method short of one", {comp, "GetAccessibleAtPoint", "ii", "", ""}, AtspiVerdict::InvalidArgs},
        {"an undeclared member", {acc, "GetInterfaces", "", "", ""}, AtspiVerdict::Forward},
        {"a method named after a writable property", {value, "SetCurrentValue", "d", "", ""},
         AtspiVerdict::InvalidArgs},
        {"an interface not here", {"org.a11y.atspi.Text", "GetText", "ii", "", ""}, AtspiVerdict::UnknownInterface},
        {"the bus library's own", {"org.freedesktop.DBus.Introspectable", "Introspect", "", "", ""},
         AtspiVerdict::Forward},
    };
    // EXPECT rather than ASSERT, so one wrong verdict does not hide the rows after it.
    for (const Row& row : rows) {
        EXPECT_EQ(pigmora::ui::judgeAtspiCall(kNode, row.call), row.verdict) << row.what;
    }
    // A node the toolkit has nothing for: it refuses before it reads any argument.
    EXPECT_EQ(pigmora::ui::judgeAtspiCall({}, {props, "GetAll", "", "", ""}), AtspiVerdict::Forward);
}

TEST(AtspiGuardVerdicts, AValueWithoutActionsIsRefusedTheirCalls)
{
    // kNode has no enclosing element, so a further interface can simply be appended to it as text.
    const QString action = QStringLiteral(R"xml(
  <interface name="org.a11y.atspi.Action">
    <property access="read" type="i" name="NActions"/>
    <method name="DoAction"><arg direction="in" type="i" name="index"/><arg direction="out" type="b"/></method>
  </interface>
)xml");
    const QString props = QStringLiteral("org.freedesktop.DBus.Properties");
    const QString act = QStringLiteral("org.a11y.atspi.Action");
    const QString xml = kNode + action;
    // The starting point: with Action declared and "i" as its signature the call is forwarded, so
    // the refusals below come from withoutActions and not from a malformed call.
    EXPECT_EQ(pigmora::ui::judgeAtspiCall(xml, {act, "DoAction", "i", "", ""}), AtspiVerdict::Forward);
    const QString without = pigmora::ui::withoutActions(xml);
    EXPECT_EQ(pigmora::ui::judgeAtspiCall(without, {act, "DoAction", "i", "", ""}), AtspiVerdict::UnknownInterface);
    EXPECT_EQ(pigmora::ui::judgeAtspiCall(without, {props, "Get", "ss", act, "NActions"}),
              AtspiVerdict::UnknownInterface);
    // Order counts in this comparison as well as content: the three other interfaces must survive
    // the removal in this sequence.
    EXPECT_EQ(pigmora::ui::introspectedInterfaces(without),
              QStringList({"org.a11y.atspi.Accessible", "org.a11y.atspi.Component", "org.a11y.atspi.Value"}));
    // Text that declares no Action interface comes back unchanged, character for character.
    EXPECT_EQ(pigmora::ui::withoutActions(kNode), kNode);
}

TEST(AtspiGuardInstall, FindsNothingWhereNoTreeIsRegistered)
{
    // Null offscreen; with a bridge it is the guard that SetUp put in place. It is kept to show
    // that the failed installs below leave the registration alone.
    QObject* before = QDBusConnection(kConnection).objectRegisteredAt(kPath);
    // Two ways to find nothing: a connection name that was never opened, then a path where no
    // object is registered.
    EXPECT_FALSE(pigmora::ui::installAtspiGuard(QStringLiteral("a11y-elsewhere"), kPath));
    EXPECT_FALSE(pigmora::ui::installAtspiGuard(kConnection, QStringLiteral("/org/a11y/atspi/elsewhere")));
    EXPECT_EQ(QDBusConnection(kConnection).objectRegisteredAt(kPath), before);
    // Left out when there is a bridge, because the same call then finds the guard already standing
    // and returns true, as the next test checks.
    if (!bridgeExpected()) {
        EXPECT_FALSE(pigmora::ui::installAtspiGuard(kConnection, kPath));
        EXPECT_EQ(before, nullptr);
    }
}

TEST(AtspiGuardInstall, StandsInTheBridgesPlaceOnceItIsActive)
{
    if (!bridgeExpected()) GTEST_SKIP() << "no accessibility bus offscreen";
    ASSERT_TRUE(QAccessible::isActive()) << "the AT-SPI bridge did not become active";
    // Put in place by the AccessibilityBusGuard, after the bridge turned active.
    auto* guard = qobject_cast<QDBusVirtualObject*>(QDBusConnection(kConnection).objectRegisteredAt(kPath));
    ASSERT_NE(guard, nullptr);
    // The guard is a child of the bridge it replaces, and this is how the tests reach the
    // original. If the bridge itself were still registered, its parent would not be a virtual
    // object and the cast would give null.
    auto* bridge = qobject_cast<QDBusVirtualObject*>(guard->parent());
    ASSERT_NE(bridge, nullptr) << "the object at " << kPath.toStdString() << " is not the guard";
    EXPECT_FALSE(bridge->introspect(kRoot).isEmpty());
    // The root's introspection passes through the guard unaltered, in contrast to the score's node
    // below.
    EXPECT_EQ(guard->introspect(kRoot), bridge->introspect(kRoot));
    // Once is enough: a second activation leaves the same guard.
    EXPECT_TRUE(pigmora::ui::installAtspiGuard(kConnection, kPath));
    EXPECT_EQ(QDBusConnection(kConnection).objectRegisteredAt(kPath), guard);
}

// The score: a value the bridge gives Increase and Decrease, which the guard takes away, from
// the introspection and from what a client is told when it asks the node over the bus.
TEST(AtspiGuardInstall, TheScoreOffersNoActions)
{
    if (!bridgeExpected()) GTEST_SKIP() << "no accessibility bus offscreen";
    ASSERT_TRUE(QAccessible::isActive());
    // Done before the panel exists, since Qt caches the accessible interface it makes for an
    // object and keeps handing out that one.
    pigmora::ui::installAccessibility();
    pigmora::ui::ScoreAndPalette panel(nullptr);
    panel.show();
    // Owned by Qt's accessibility cache, so it must not be deleted here.
    QAccessibleInterface* score = QAccessible::queryAccessibleInterface(&panel.scoreLabel());
    ASSERT_NE(score, nullptr);
    ASSERT_NE(score->valueInterface(), nullptr);
    // A node's path is the tree's path plus the interface's id: an id of 2147483650 would give
    // /org/a11y/atspi/accessible/2147483650. It is not const because the last part of the test
    // points it at the panel.
    QString path = kPath + QLatin1Char('/') + QString::number(QAccessible::uniqueId(score));
    auto* guard = qobject_cast<QDBusVirtualObject*>(QDBusConnection(kConnection).objectRegisteredAt(kPath));
    ASSERT_NE(guard, nullptr);
    auto* bridge = qobject_cast<QDBusVirtualObject*>(guard->parent());
    ASSERT_NE(bridge, nullptr);
    // Without Action on the bridge's side, its absence from the guard's answer would prove
    // nothing.
    ASSERT_TRUE(bridge->introspect(path).contains(QLatin1String("org.a11y.atspi.Action")));
    EXPECT_FALSE(guard->introspect(path).contains(QLatin1String("org.a11y.atspi.Action")));
    EXPECT_TRUE(guard->introspect(path).contains(QLatin1String("org.a11y.atspi.Value")));

    QDBusConnection connection(kConnection);
    // The call goes to this connection's own bus name, so the process answers itself. BlockWithGui
    // keeps an event loop running during the wait of up to five seconds. The path is captured by
    // reference, so a later change to it redirects the next call. Failures and timeouts come back
    // as an ErrorMessage, which callers must check for.
    const auto ask = [&](const QString& interface, const QString& member, const QVariantList& args = {}) {
        QDBusMessage call = QDBusMessage::createMethodCall(connection.baseService(), path, interface, member);
        call.setArguments(args);
        return connection.call(call, QDBus::BlockWithGui, 5000);
    };
    const QDBusMessage interfaces = ask(QStringLiteral("org.a11y.atspi.Accessible"), QStringLiteral("GetInterfaces"));
    ASSERT_EQ(interfaces.type(), QDBusMessage::ReplyMessage) << interfaces.errorMessage().toStdString();
    // With no argument in the reply, value(0) yields an invalid variant and so an empty list; the
    // comparison below then fails without reading out of range.
    QStringList names = interfaces.arguments().value(0).toStringList();
    // The reply is sorted but the introspected list is not, so the equality below also relies on
    // introspectedInterfaces giving its names in ascending order.
    names.sort();
    // What the bridge would have said, but for the actions.
    QStringList bridges = pigmora::ui::introspectedInterfaces(bridge->introspect(path));
    bridges.removeOne(QStringLiteral("org.a11y.atspi.Action"));
    EXPECT_EQ(names, bridges) << names.join(' ').toStdString();
    EXPECT_TRUE(names.contains(QStringLiteral("org.a11y.atspi.Value")));
    EXPECT_TRUE(names.contains(QStringLiteral("org.a11y.atspi.Text")));
    const QDBusMessage actions = ask(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                                     {QStringLiteral("org.a11y.atspi.Action"), QStringLiteral("NActions")});
    EXPECT_EQ(actions.type(), QDBusMessage::ErrorMessage);
    // The argument 0 is sent as "i", the signature DoAction takes, so the refusal is not about a
    // wrong argument type.
    const QDBusMessage increase = ask(QStringLiteral("org.a11y.atspi.Action"), QStringLiteral("DoAction"), {0});
    EXPECT_EQ(increase.type(), QDBusMessage::ErrorMessage);
    // The refused call must also have had no effect: the score still reads zero.
    EXPECT_EQ(panel.scoreLabel().text(), QStringLiteral("0"));

    // The bridge's own answer for a node without a value is what its introspection declares,
    // which is what the guard's answer above is made of.
    path = kPath + QLatin1Char('/') + QString::number(QAccessible::uniqueId(QAccessible::queryAccessibleInterface(&panel)));
    // This now asks the panel's node, through the path reassigned above.
    const QDBusMessage own = ask(QStringLiteral("org.a11y.atspi.Accessible"), QStringLiteral("GetInterfaces"));
    ASSERT_EQ(own.type(), QDBusMessage::ReplyMessage);
    names = own.arguments().value(0).toStringList();
    names.sort();
    // Nothing is removed from the bridge's list this time: the reply has to match the
    // introspection in full.
    EXPECT_EQ(names, pigmora::ui::introspectedInterfaces(bridge->introspect(path)));
}

}  // namespace
