#pragma once
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

/// Objects of distinct types owned together, one per type: made on first use (or handed in), destroyed
/// in the reverse order of their making. A run keeps its services here, a scene its per-scene worlds.
class ServiceSlots {
  public:
    ServiceSlots() = default;
    ServiceSlots(const ServiceSlots&) = delete;
    ServiceSlots& operator=(const ServiceSlots&) = delete;
    ~ServiceSlots() { Clear(); }

    /// The object of type T, made with T's default constructor the first time it is asked for.
    template <class T>
    T& Get() {
        if (T* t = Find<T>())
            return *t;
        return Put(std::make_unique<T>());
    }
    /// The object of type T, or nullptr when none has been made.
    template <class T>
    T* Find() const {
        for (const Slot& s : slots_)
            if (s.type == typeid(T))
                return static_cast<T*>(s.object.get());
        return nullptr;
    }
    /// Takes `object` as the one of type T, replacing (and destroying) an earlier one.
    template <class T>
    T& Put(std::unique_ptr<T> object) {
        T* raw = object.get();
        Erase(typeid(T));
        slots_.push_back(
            Slot{typeid(T), Owned(object.release(), [](void* p) { delete static_cast<T*>(p); })});
        return *raw;
    }
    /// Destroys the object of type T, if there is one.
    template <class T>
    void Remove() {
        Erase(typeid(T));
    }
    /// Destroys every object, newest first.
    void Clear() {
        while (!slots_.empty()) {
            // Move it out first: a destructor may look up the others.
            Owned last = std::move(slots_.back().object);
            slots_.pop_back();
            last.reset();
        }
    }

  private:
    using Owned = std::unique_ptr<void, void (*)(void*)>;
    struct Slot {
        std::type_index type;
        Owned object;
    };
    void Erase(std::type_index type) {
        for (auto it = slots_.begin(); it != slots_.end(); ++it)
            if (it->type == type) {
                Owned gone = std::move(it->object);
                slots_.erase(it);
                return;
            }
    }
    std::vector<Slot> slots_;
};

}  // namespace engine
