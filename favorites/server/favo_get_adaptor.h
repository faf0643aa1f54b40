#pragma once
// The D-Bus face of clsKVFavoGet: interface KVFavoget._clsKVFavoGet with the
// class's two methods, their parameter names and types (a 16-bit integer is
// "n"), and the class's identity as annotations of the interface: the
// library name 本日のお気に入り検索 with its identifier and version 8.0, the
// class and interface identifiers and the programmatic identifier, so a
// caller can check by introspection that it reached the right server.

#include <QDBusAbstractAdaptor>
#include <QString>

namespace kv::favoget {

class clsKVFavoGet;

inline constexpr const char* kBusName = "KVFavoget.clsKVFavoGet";
inline constexpr const char* kObjectPath = "/clsKVFavoGet";
inline constexpr const char* kInterfaceName = "KVFavoget._clsKVFavoGet";

class FavoGetAdaptor : public QDBusAbstractAdaptor {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "KVFavoget._clsKVFavoGet")
  Q_CLASSINFO("D-Bus Introspection",
              "  <interface name=\"KVFavoget._clsKVFavoGet\">\n"
              "    <annotation name=\"KVFavoget.TypeLibrary.Name\" value=\"本日のお気に入り検索\"/>\n"
              "    <annotation name=\"KVFavoget.TypeLibrary.Id\" value=\"{A68D58E1-3FAF-40C3-8F70-60E55C3FD949}\"/>\n"
              "    <annotation name=\"KVFavoget.TypeLibrary.Version\" value=\"8.0\"/>\n"
              "    <annotation name=\"KVFavoget.Class.Name\" value=\"clsKVFavoGet\"/>\n"
              "    <annotation name=\"KVFavoget.Class.Id\" value=\"{FEA59178-DF3A-4026-9687-0231A5865528}\"/>\n"
              "    <annotation name=\"KVFavoget.Interface.Name\" value=\"_clsKVFavoGet\"/>\n"
              "    <annotation name=\"KVFavoget.Interface.Id\" value=\"{19E53772-5F5F-45F9-B7D2-67CFECD8A1C9}\"/>\n"
              "    <annotation name=\"KVFavoget.ProgId\" value=\"本日のお気に入り検索.clsKVFavoGet\"/>\n"
              "    <method name=\"KVFavoGet\">\n"
              "      <arg name=\"strRkey\" type=\"s\" direction=\"in\"/>\n"
              "      <arg name=\"bolT\" type=\"b\" direction=\"in\"/>\n"
              "      <arg name=\"strSymd\" type=\"s\" direction=\"in\"/>\n"
              "      <arg name=\"intChoku\" type=\"n\" direction=\"in\"/>\n"
              "      <arg name=\"flgShow\" type=\"b\" direction=\"in\"/>\n"
              "      <arg name=\"result\" type=\"b\" direction=\"out\"/>\n"
              "    </method>\n"
              "    <method name=\"KVFavoGetAfter\">\n"
              "      <arg name=\"strRkey\" type=\"s\" direction=\"in\"/>\n"
              "      <arg name=\"flgShow\" type=\"b\" direction=\"in\"/>\n"
              "    </method>\n"
              "  </interface>\n")

 public:
  // Exports object's methods; owned by object (Qt parent).
  explicit FavoGetAdaptor(clsKVFavoGet* object);

 public slots:
  bool KVFavoGet(const QString& strRkey, bool bolT, const QString& strSymd, short intChoku, bool flgShow);
  void KVFavoGetAfter(const QString& strRkey, bool flgShow);

 private:
  clsKVFavoGet* object_;
};

}  // namespace kv::favoget
