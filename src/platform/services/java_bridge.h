#pragma once
// A bridge to the Java classes of an Android plug-in: create an object of a class by name with a
// callback proxy, call its methods by name, and receive the plug-in's callbacks on the proxy by
// method name. The plug-in calls back on threads of its own.

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace platform::services {

class JavaObject;

// What crosses the bridge: nothing, a string, a 64-bit integer, or a Java object.
using JavaValue = std::variant<std::monostate, std::string, int64_t, std::shared_ptr<JavaObject>>;

class JavaObject {
 public:
  virtual ~JavaObject() = default;
  virtual void Call(const std::string& method, const std::vector<JavaValue>& args) = 0;
  virtual std::string ToString() const = 0;
};

// The game's side of a Java interface: the plug-in's calls arrive here, from any thread.
class JavaProxy {
 public:
  virtual ~JavaProxy() = default;
  virtual void Invoke(const std::string& method, const std::vector<JavaValue>& args) = 0;
};

class JavaBridge {
 public:
  virtual ~JavaBridge() = default;
  // Null, with the reason logged, when the class is not there.
  virtual std::shared_ptr<JavaObject> NewObject(const std::string& className, std::shared_ptr<JavaProxy> proxy) = 0;
};

}  // namespace platform::services
