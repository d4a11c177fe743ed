#pragma once

// A guard in front of the toolkit's tree on the accessibility bus.
//
// The toolkit's bridge reads the arguments of the calls it answers by position, unchecked: a
// Properties.GetAll (which accessibility inspectors and generic bus browsers send first), or any
// method called with fewer arguments than it takes, ends the program. Once the bridge has put its
// tree on the bus, the guard takes its place at the same path and hands every well-formed call
// on to it, unchanged; a malformed one it answers itself with an error, and GetAll with no
// properties (they are read one by one with Get). What is well-formed is what the bridge's own
// introspection declares. Where the bridge has nothing at the expected connection and path
// (another toolkit version may name them otherwise), the guard does nothing.
//
// The bridge also gives every value (the score among them) Increase and Decrease actions, which
// change nothing where the value is only shown. There the guard leaves the Action interface out
// of the node's introspection and of its GetInterfaces, and refuses its calls as those of any
// interface the node has not.

#include <QAccessible>
#include <QString>
#include <QStringList>

namespace pigmora::ui {

// Watches the toolkit's accessibility while it lives: each time it turns active, the guard is
// put in place as soon as the event loop runs on. One for the program, held beside its
// QApplication.
class AccessibilityBusGuard final : public QAccessible::ActivationObserver {
public:
    AccessibilityBusGuard();
    ~AccessibilityBusGuard() override;
    AccessibilityBusGuard(const AccessibilityBusGuard&) = delete;
    AccessibilityBusGuard& operator=(const AccessibilityBusGuard&) = delete;

    void accessibilityActiveChanged(bool active) override;
};

// Puts the guard in front of the tree registered at `path` on the connection named
// `connectionName`. False, and nothing changed, where no tree is registered there.
bool installAtspiGuard(const QString& connectionName, const QString& path);

// What the guard does with one call.
enum class AtspiVerdict {
    Forward,           // handed to the toolkit
    NoProperties,      // GetAll: answered with an empty set
    UnknownInterface,  // answered with the bus's UnknownInterface error
    UnknownMethod,
    InvalidArgs,
};

struct AtspiCall {
    QString interface;
    QString member;
    QString signature;
    QString first;   // the first two arguments where they are strings (Properties' interface
    QString second;  // and property names), empty otherwise
};

// An introspection without the Action interface.
QString withoutActions(const QString& xml);

// The AT-SPI interfaces an introspection declares, sorted by name.
QStringList introspectedInterfaces(const QString& xml);

// The verdict on a call to a node whose introspection (the toolkit's, as it gives it) is `xml`.
AtspiVerdict judgeAtspiCall(const QString& xml, const AtspiCall& call);

}  // namespace pigmora::ui
