#pragma once
#include <memory>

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

/// A weak handle to an engine object: reads as empty once the object is destroyed, never dangles.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT
    Ref(T* p) : ptr_(p), alive_(p ? p->AliveToken() : nullptr) {}  // NOLINT

    /// The object, or nullptr once it is gone.
    T* get() const { return (alive_ && *alive_) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { ptr_ = nullptr; alive_.reset(); }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<bool> alive_;
};

}  // namespace engine
