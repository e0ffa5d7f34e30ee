#pragma once

#include <memory>
#include <mutex>
#include <utility>

namespace molvan::platform {

// One process-wide instance of an interface that the engine installs and tests replace with a fake.
//
//   std::shared_ptr<Engine> Engine::current() { return Installed<Engine>::get(); }
//   void Engine::install(std::shared_ptr<Engine> e) { Installed<Engine>::set(std::move(e)); }
//   std::shared_ptr<Sheet> Sheet::current() { return Installed<Sheet>::getOr(&Sheet::real); }
//   void Clock::install(Clock* c) { Installed<Clock>::lend(c); }   // the caller keeps it alive
template<typename T>
class Installed {
public:
    [[nodiscard]] static std::shared_ptr<T> get()
    {
        std::lock_guard lock(mutex());
        return slot();
    }
    // The installed instance, or `fallback()` when none is (the real service a test has not replaced).
    template<typename Fallback>
    [[nodiscard]] static std::shared_ptr<T> getOr(Fallback&& fallback)
    {
        if (auto value = get())
            return value;
        return std::forward<Fallback>(fallback)();
    }
    static void set(std::shared_ptr<T> value)
    {
        std::lock_guard lock(mutex());
        slot() = std::move(value);
    }
    // Installs an instance the caller owns and keeps alive until it installs another (or nullptr): a
    // test's fake that lives on its stack, say.
    static void lend(T* value)
    {
        set(value ? std::shared_ptr<T>(value, [](T*) {}) : nullptr);
    }

private:
    static std::mutex& mutex()
    {
        static std::mutex m;
        return m;
    }
    static std::shared_ptr<T>& slot()
    {
        static std::shared_ptr<T> s;
        return s;
    }
};

} // namespace molvan::platform
