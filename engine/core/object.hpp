#pragma once
#include <memory>
#include <typeinfo>

namespace engine {

/// Base of scene objects and components: carries the liveness token that weak handles watch.
class Object {
  public:
    Object() : alive_(std::make_shared<bool>(true)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { *alive_ = false; }

    /// Shared flag that turns false when this object is destroyed.
    const std::shared_ptr<bool>& AliveToken() const { return alive_; }

  private:
    std::shared_ptr<bool> alive_;
};

/// Throws std::logic_error naming `type`: a handle was dereferenced while empty or after its object died.
[[noreturn]] void ThrowBadReference(const std::type_info& type, bool destroyed);

/// A weak handle to an engine object: reads as empty once the object is destroyed, never dangles.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}                                         // NOLINT
    Ref(T* p) : ptr_(p), alive_(p ? p->AliveToken() : nullptr) {}  // NOLINT

    /// The object, or nullptr once it is gone.
    T* get() const { return (alive_ && *alive_) ? ptr_ : nullptr; }
    /// The object; throws std::logic_error ("empty reference to game::Grid") when there is none.
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() {
        ptr_ = nullptr;
        alive_.reset();
    }

  private:
    T* Checked() const {
        if (T* p = get())
            return p;
        ThrowBadReference(typeid(T), ptr_ != nullptr);
    }

    T* ptr_ = nullptr;
    std::shared_ptr<bool> alive_;
};

}  // namespace engine
