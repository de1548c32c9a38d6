// Holds one reference to an interface object and gives it back when done.
#pragma once

#include "framework/vst3/Vst3Base.h"

#include <utility>

namespace vst
{
template <class I> class Ref
{
public:
    Ref() = default;
    // Takes over a reference the caller already owns (as queryInterface and createInstance hand out).
    static Ref Adopt(I* object)
    {
        Ref ref;
        ref.mObject = object;
        return ref;
    }
    // Adds a reference of its own.
    static Ref Share(I* object)
    {
        if (object) object->addRef();
        return Adopt(object);
    }
    Ref(const Ref& other) : mObject(other.mObject)
    {
        if (mObject) mObject->addRef();
    }
    Ref(Ref&& other) noexcept : mObject(std::exchange(other.mObject, nullptr)) {}
    Ref& operator=(Ref other) noexcept
    {
        std::swap(mObject, other.mObject);
        return *this;
    }
    ~Ref() { reset(); }

    void reset()
    {
        if (I* object = std::exchange(mObject, nullptr)) object->release();
    }
    I* get() const { return mObject; }
    I* operator->() const { return mObject; }
    explicit operator bool() const { return mObject != nullptr; }

private:
    I* mObject = nullptr;
};

// Asks `object` for interface I and keeps the reference it returns.
template <class I, class From> Ref<I> QueryRef(From* object)
{
    return Ref<I>::Adopt(QueryInterface<I>(object));
}
} // namespace vst
