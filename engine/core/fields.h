// Field binding: each component names the fields a scene file may set, one line per field.
// The scene reader implements FieldBinder; a field the file names but the component does not
// bind, or a reference to a missing object, fails the load with the file and the name.
#pragma once

#include <concepts>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/math.h"

namespace eng {

class SceneObject;
class Component;

/// What a component's bindFields() is given. The scene reader remembers which key each field
/// name found, by the name's address and letters, for the next build of the same file: names
/// that are string constants (or made by numbered()) are found fastest.
class FieldBinder {
  public:
    virtual ~FieldBinder() = default;
    virtual void field(const char* name, bool& v) = 0;
    virtual void field(const char* name, int& v) = 0;
    virtual void field(const char* name, float& v) = 0;
    virtual void field(const char* name, std::string& v) = 0;
    virtual void field(const char* name, Vec2& v) = 0;
    virtual void field(const char* name, Vec3& v) = 0;
    virtual void field(const char* name, Color& v) = 0;
    virtual void field(const char* name, std::vector<std::string>& v) = 0;
    virtual void field(const char* name, std::vector<float>& v) = 0;
    /// A reference to another object by its path.
    virtual void field(const char* name, SceneObject*& v) = 0;
    virtual void field(const char* name, std::vector<SceneObject*>& v) = 0;

    /// A reference to a component of type T on the object at a path.
    template <class T>
    requires std::derived_from<T, Component>
    void field(const char* name, T*& v) {
        SceneObject* o = nullptr;
        if (!objectField(name, o)) return;
        v = o ? o->template getComponent<T>() : nullptr;
        if (o && !v) fail(name, std::string("the referenced object has no component ") + typeid(T).name());
    }

    /// Numbered fields PREFIX<i>SUFFIX for i in FIRST..LAST bound to ITEMS[i]
    /// ("Help1".."Help9", "level1props".."level15props").
    template <class T>
    void numbered(const char* prefix, T* items, int first, int last, const char* suffix = "") {
        MadeNames made(*this);
        for (int i = first; i <= last; ++i) {
            std::string name = prefix + std::to_string(i) + suffix;
            field(name.c_str(), items[i]);
        }
    }

    /// From here on, every object or component reference this component binds must name an
    /// object: a file that leaves one out (or sets it to null) fails to load, naming the file,
    /// the component and the field. Components that use their references unchecked call it
    /// first; optional references are then bound with optional().
    void requireReferences() { m_requireReferences = true; }
    /// Binds a reference the file may leave out, even after requireReferences().
    template <class T> void optional(const char* name, T& v) {
        bool keep = m_requireReferences;
        m_requireReferences = false;
        field(name, v);
        m_requireReferences = keep;
    }

  protected:
    bool m_requireReferences = false;
    /// Set while the names bound are made on the fly (numbered()): each lives for its own call
    /// only, so its address says nothing about the next name at that address.
    bool m_madeNames = false;
    struct MadeNames {
        FieldBinder& b;
        bool was;
        explicit MadeNames(FieldBinder& binder) : b(binder), was(binder.m_madeNames) { b.m_madeNames = true; }
        ~MadeNames() { b.m_madeNames = was; }
    };
    /// Reads an object reference; false when the file does not set the field.
    virtual bool objectField(const char* name, SceneObject*& out) = 0;
    [[noreturn]] virtual void fail(const char* name, const std::string& why) = 0;
};

} // namespace eng

#include "engine/core/scene_object.h"
