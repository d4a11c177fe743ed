#include "platform/atspi_guard.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QHash>
#include <QPointer>
#include <QRegularExpression>
#include <QStringList>
#include <QVariantMap>
#include <QXmlStreamReader>

#include <memory>

namespace pigmora::ui {

namespace {

// Where the toolkit's bridge (Qt 6.2 to 6.8) puts its tree.
const QString kBridgeConnection = QStringLiteral("a11y");
const QString kTreePath = QStringLiteral("/org/a11y/atspi/accessible");

const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kAtspiPrefix = QStringLiteral("org.a11y.atspi.");

struct Declared {
    QHash<QString, QString> methods;  // name: the signature of its arguments in
    QHash<QString, bool> properties;  // name: writable
};
using Interfaces = QHash<QString, Declared>;

Interfaces parseIntrospection(const QString& xml)
{
    Interfaces interfaces;
    if (xml.isEmpty()) return interfaces;
    // The bridge gives its interfaces without the <node> around them.
    QXmlStreamReader reader(xml.contains(QLatin1String("<node")) ? xml
                                                                  : QLatin1String("<node>") + xml + QLatin1String("</node>"));
    Declared* interface = nullptr;
    QString* method = nullptr;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement) {
            if (reader.isEndElement() && reader.name() == QLatin1String("method")) method = nullptr;
            continue;
        }
        const auto attributes = reader.attributes();
        const auto name = reader.name();
        if (name == QLatin1String("interface")) {
            interface = &interfaces[attributes.value(QLatin1String("name")).toString()];
            method = nullptr;
        } else if (interface == nullptr) {
            continue;
        } else if (name == QLatin1String("method")) {
            method = &interface->methods[attributes.value(QLatin1String("name")).toString()];
        } else if (name == QLatin1String("arg") && method != nullptr &&
                   attributes.value(QLatin1String("direction")) != QLatin1String("out")) {
            method->append(attributes.value(QLatin1String("type")));
        } else if (name == QLatin1String("property")) {
            interface->properties.insert(attributes.value(QLatin1String("name")).toString(),
                                         attributes.value(QLatin1String("access")).contains(QLatin1String("write")));
        }
    }
    return interfaces;
}

// Properties.Get and Set: the bridge answers them as the method named "Get" or "Set" and the
// property, reading that method's arguments from the Properties call.
AtspiVerdict judgeProperty(const Interfaces& interfaces, const AtspiCall& call, bool set)
{
    const auto found = interfaces.constFind(call.first);
    if (found == interfaces.constEnd()) return AtspiVerdict::UnknownInterface;
    const auto property = found->properties.constFind(call.second);
    if (property != found->properties.constEnd() && (!set || *property)) return AtspiVerdict::Forward;
    const QString as = (set ? QStringLiteral("Set") : QStringLiteral("Get")) + call.second;
    return found->methods.contains(as) ? AtspiVerdict::InvalidArgs : AtspiVerdict::Forward;
}

AtspiVerdict judge(const Interfaces& interfaces, const AtspiCall& call)
{
    // No accessible at that path: the bridge says so before it reads anything.
    if (interfaces.isEmpty()) return AtspiVerdict::Forward;
    if (call.interface == kProperties) {
        if (call.member == QLatin1String("GetAll")) {
            if (call.signature != QLatin1String("s")) return AtspiVerdict::InvalidArgs;
            return call.first.isEmpty() || interfaces.contains(call.first) ? AtspiVerdict::NoProperties
                                                                           : AtspiVerdict::UnknownInterface;
        }
        if (call.member == QLatin1String("Get")) {
            return call.signature == QLatin1String("ss") ? judgeProperty(interfaces, call, false)
                                                         : AtspiVerdict::InvalidArgs;
        }
        if (call.member == QLatin1String("Set")) {
            return call.signature == QLatin1String("ssv") ? judgeProperty(interfaces, call, true)
                                                          : AtspiVerdict::InvalidArgs;
        }
        return AtspiVerdict::UnknownMethod;
    }
    if (!call.interface.startsWith(kAtspiPrefix)) return AtspiVerdict::Forward;
    const auto found = interfaces.constFind(call.interface);
    if (found == interfaces.constEnd()) return AtspiVerdict::UnknownInterface;
    // A method named "Set" and a writable property is read as that property's Properties.Set,
    // with its three arguments, whichever way it came.
    if (call.member.startsWith(QLatin1String("Set")) && found->properties.value(call.member.mid(3))) {
        return call.signature == QLatin1String("ssv") ? AtspiVerdict::Forward : AtspiVerdict::InvalidArgs;
    }
    const auto method = found->methods.constFind(call.member);
    if (method != found->methods.constEnd() && *method != call.signature) return AtspiVerdict::InvalidArgs;
    // Undeclared members (GetInterfaces among them) are the bridge's to answer or refuse.
    return AtspiVerdict::Forward;
}

AtspiCall callOf(const QDBusMessage& message)
{
    AtspiCall call{message.interface(), message.member(), message.signature(), {}, {}};
    const QList<QVariant> arguments = message.arguments();
    if (!arguments.isEmpty() && arguments.at(0).typeId() == QMetaType::QString) call.first = arguments.at(0).toString();
    if (arguments.size() > 1 && arguments.at(1).typeId() == QMetaType::QString) call.second = arguments.at(1).toString();
    return call;
}

const QString kAccessible = QStringLiteral("org.a11y.atspi.Accessible");

// The node a path names: the bridge's paths end in the node's id.
QAccessibleInterface* nodeAt(const QString& path)
{
    const QString prefix = kTreePath + QLatin1Char('/');
    if (!path.startsWith(prefix)) return nullptr;
    bool ok = false;
    const QAccessible::Id id = QStringView(path).mid(prefix.size()).toUInt(&ok);
    return ok ? QAccessible::accessibleInterface(id) : nullptr;
}

// A value that is only shown, as a score: text or a bar, with no actions of its own. The bridge
// gives every value Increase and Decrease actions, which here would do nothing.
bool valueOnlyShown(QAccessibleInterface* node)
{
    if (node == nullptr || node->valueInterface() == nullptr) return false;
    if (node->role() != QAccessible::StaticText && node->role() != QAccessible::ProgressBar) return false;
    QAccessibleActionInterface* own = node->actionInterface();
    return own == nullptr || own->actionNames().isEmpty();
}

class AtspiGuard : public QDBusVirtualObject {
public:
    explicit AtspiGuard(QDBusVirtualObject* bridge) : QDBusVirtualObject(bridge), bridge_(bridge) {}

    QString introspect(const QString& path) const override
    {
        return bridge_ ? introspected(path, valueOnlyShown(nodeAt(path))) : QString();
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (!bridge_) return false;
        if (message.type() != QDBusMessage::MethodCallMessage) return bridge_->handleMessage(message, connection);
        const bool shownOnly = valueOnlyShown(nodeAt(message.path()));
        const QString xml = introspected(message.path(), shownOnly);
        // A node without the bridge's Action interface says so when asked for its interfaces
        // (the bridge reads no arguments of that call either).
        if (shownOnly && message.interface() == kAccessible &&
            message.member() == QLatin1String("GetInterfaces")) {
            return connection.send(message.createReply(QVariant::fromValue(introspectedInterfaces(xml))));
        }
        switch (judge(declared(xml), callOf(message))) {
        case AtspiVerdict::Forward:
            return bridge_->handleMessage(message, connection);
        case AtspiVerdict::NoProperties:
            return connection.send(message.createReply(QVariant::fromValue(QVariantMap())));
        case AtspiVerdict::UnknownInterface:
            return refuse(message, connection, QDBusError::UnknownInterface, QStringLiteral("no such interface here"));
        case AtspiVerdict::UnknownMethod:
            return refuse(message, connection, QDBusError::UnknownMethod, QStringLiteral("no such method"));
        case AtspiVerdict::InvalidArgs:
            return refuse(message, connection, QDBusError::InvalidArgs,
                          QStringLiteral("the arguments do not match the introspected signature"));
        }
        return false;
    }

private:
    // The bridge's introspection of `path`, without the Action interface for a value only shown.
    QString introspected(const QString& path, bool shownOnly) const
    {
        const QString xml = bridge_->introspect(path);
        return shownOnly ? withoutActions(xml) : xml;
    }

    static bool refuse(const QDBusMessage& message, const QDBusConnection& connection, QDBusError::ErrorType type,
                       const QString& text)
    {
        return connection.send(message.createErrorReply(type, text));
    }

    // The bridge's introspection of a node is one of a few fixed texts, by the node's interfaces:
    // each is read once.
    const Interfaces& declared(const QString& xml)
    {
        auto found = parsed_.constFind(xml);
        if (found == parsed_.constEnd()) found = parsed_.insert(xml, parseIntrospection(xml));
        return *found;
    }

    QPointer<QDBusVirtualObject> bridge_;
    QHash<QString, Interfaces> parsed_;
};

}  // namespace

QString withoutActions(const QString& xml)
{
    static const QRegularExpression action(
        QStringLiteral(R"(<interface\s+name="org\.a11y\.atspi\.Action"\s*>.*?</interface>\s*)"),
        QRegularExpression::DotMatchesEverythingOption);
    return QString(xml).remove(action);
}

QStringList introspectedInterfaces(const QString& xml)
{
    QStringList names;
    const QStringList all = parseIntrospection(xml).keys();
    for (const QString& name : all) {
        if (name.startsWith(kAtspiPrefix)) names << name;
    }
    names.sort();
    return names;
}

AtspiVerdict judgeAtspiCall(const QString& xml, const AtspiCall& call)
{
    return judge(parseIntrospection(xml), call);
}

bool installAtspiGuard(const QString& connectionName, const QString& path)
{
    QDBusConnection connection(connectionName);
    if (!connection.isConnected()) return false;
    auto* bridge = qobject_cast<QDBusVirtualObject*>(connection.objectRegisteredAt(path));
    if (bridge == nullptr) return false;
    if (dynamic_cast<AtspiGuard*>(bridge) != nullptr) return true;
    auto guard = std::make_unique<AtspiGuard>(bridge);
    connection.unregisterObject(path);
    if (!connection.registerVirtualObject(path, guard.get(), QDBusConnection::SubPath)) {
        connection.registerVirtualObject(path, bridge, QDBusConnection::SubPath);
        return false;
    }
    guard.release();  // owned by the bridge's object, its parent
    return true;
}

AccessibilityBusGuard::AccessibilityBusGuard()
{
    QAccessible::installActivationObserver(this);
    // A bridge that turned active before the watch began is guarded as well.
    if (QAccessible::isActive()) accessibilityActiveChanged(true);
}

AccessibilityBusGuard::~AccessibilityBusGuard() { QAccessible::removeActivationObserver(this); }

void AccessibilityBusGuard::accessibilityActiveChanged(bool active)
{
    // The bridge turns active first and registers its tree right after, in the same call.
    if (active && qApp != nullptr) {
        QMetaObject::invokeMethod(qApp, [] { installAtspiGuard(kBridgeConnection, kTreePath); },
                                  Qt::QueuedConnection);
    }
}

}  // namespace pigmora::ui
