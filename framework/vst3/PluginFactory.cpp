// The one factory per bundle, its class records and the serialised creation of instances.
#include "framework/vst3/PluginFactory.h"

#include "framework/vst3/PlugVst3.h"
#include "framework/vst3/Vst3Entry.h"
#include "framework/vst3/Vst3String.h"

#include <mutex>

namespace
{
// Keeps one PluginFactory per bundle, hands out references to it and creates plug-in instances for
// the host. Get and release share this mutex, so a caller can't pick up the factory while the last
// reference is deleting it. The class records and createInstance all read the one Vst3ProductInfo
// given to the first Get. The single class has index 0, and the others are refused.
std::mutex& FactoryMutex()
{
    static std::mutex mutex;
    return mutex;
}
PluginFactory* gFactory = nullptr;
} // namespace

// The factory keeps `info` by reference, so that object must outlive it. While a factory lives,
// the `info` of later calls is ignored.
vst::IPluginFactory* PluginFactory::Get(const Vst3ProductInfo& info)
{
    try
    {
        std::lock_guard lock(FactoryMutex());
        if (gFactory)
            gFactory->addRef();
        else
            gFactory = new PluginFactory(info);
        return gFactory;
    }
    catch (...)
    {
        // Get is called straight from the exported C function, so exceptions stop here and the
        // host sees a null factory.
        return nullptr;
    }
}

vst::tresult PluginFactory::queryInterface(const vst::TUID interfaceId, void** obj)
{
    if (!obj) return vst::kInvalidArgument;
    if (vst::FUnknown::iid == interfaceId || vst::IPluginFactory::iid == interfaceId ||
        vst::IPluginFactory2::iid == interfaceId || vst::IPluginFactory3::iid == interfaceId)
    {
        addRef();
        *obj = this;
        return vst::kResultOk;
    }
    *obj = nullptr;
    return vst::kNoInterface;
}

vst::uint32 PluginFactory::addRef()
{
    return ++mRefCount;
}

vst::uint32 PluginFactory::release()
{
    std::lock_guard lock(FactoryMutex());
    const vst::uint32 left = --mRefCount;
    // The global is cleared before the lock opens, so the next Get builds a new factory. The mutex
    // is a static, not a member, and can still be unlocked after `delete this`.
    if (left == 0)
    {
        gFactory = nullptr;
        delete this;
    }
    return left;
}

vst::tresult PluginFactory::getFactoryInfo(vst::PFactoryInfo* info)
{
    if (!info) return vst::kInvalidArgument;
    vst::CopyBytes(mInfo.vendor, info->vendor);
    vst::CopyBytes(mInfo.url, info->url);
    vst::CopyBytes(mInfo.email, info->email);
    info->flags = vst::PFactoryInfo::kUnicode;
    return vst::kResultOk;
}

vst::tresult PluginFactory::getClassInfo(vst::int32 index, vst::PClassInfo* info)
{
    if (index != 0 || !info) return vst::kInvalidArgument;
    // The identifier is 16 raw bytes that may include zeros, so it is copied whole and not as a
    // string.
    std::memcpy(info->cid, mInfo.classId.bytes, sizeof info->cid);
    info->cardinality = vst::PClassInfo::kManyInstances;
    vst::CopyBytes(kAudioEffectClass, info->category);
    vst::CopyBytes(mInfo.name, info->name);
    return vst::kResultOk;
}

vst::tresult PluginFactory::getClassInfo2(vst::int32 index, vst::PClassInfo2* info)
{
    if (index != 0 || !info) return vst::kInvalidArgument;
    std::memcpy(info->cid, mInfo.classId.bytes, sizeof info->cid);
    info->cardinality = vst::PClassInfo::kManyInstances;
    vst::CopyBytes(kAudioEffectClass, info->category);
    vst::CopyBytes(mInfo.name, info->name);
    info->classFlags = mInfo.classFlags;
    vst::CopyBytes(mInfo.subCategories, info->subCategories);
    vst::CopyBytes(mInfo.classVendor, info->vendor);
    vst::CopyBytes(mInfo.version, info->version);
    vst::CopyBytes(mInfo.sdkVersion, info->sdkVersion);
    return vst::kResultOk;
}

vst::tresult PluginFactory::getClassInfoUnicode(vst::int32 index, vst::PClassInfoW* info)
{
    if (index != 0 || !info) return vst::kInvalidArgument;
    std::memcpy(info->cid, mInfo.classId.bytes, sizeof info->cid);
    info->cardinality = vst::PClassInfo::kManyInstances;
    vst::CopyBytes(kAudioEffectClass, info->category);
    vst::CopyUtf16(mInfo.name, info->name);
    info->classFlags = mInfo.classFlags;
    vst::CopyBytes(mInfo.subCategories, info->subCategories);
    vst::CopyUtf16(mInfo.classVendor, info->vendor);
    vst::CopyUtf16(mInfo.version, info->version);
    vst::CopyUtf16(mInfo.sdkVersion, info->sdkVersion);
    return vst::kResultOk;
}

vst::tresult PluginFactory::setHostContext(vst::FUnknown*)
{
    return vst::kResultOk;
}

vst::tresult PluginFactory::createInstance(vst::FIDString cid, vst::FIDString interfaceId, void** obj)
{
    if (!obj) return vst::kInvalidArgument;
    *obj = nullptr;
    // A null `cid` compares unequal and ends here too, with `*obj` already null.
    if (!(mInfo.classId == cid) || !interfaceId || !mInfo.create) return vst::kInvalidArgument;
    PlugVst3* instance = nullptr;
    try
    {
        // Plug-in constructors read files and shared tables: one at a time per bundle.
        static std::mutex creation;
        std::lock_guard lock(creation);
        auto plugin = mInfo.create(InstanceInfo{EAPI::kVST3});
        if (!plugin) return vst::kResultFalse;
        instance = new PlugVst3(std::move(plugin));
    }
    catch (...)
    {
        // Whatever was thrown, by the plug-in's constructor or the wrapper's, is reported with
        // this one code.
        return vst::kOutOfMemory;
    }
    const vst::tresult result = instance->queryInterface(interfaceId, obj);
    // The local reference goes back whether or not the query succeeded, so from here on only the
    // reference handed out through `obj` keeps the instance.
    instance->release();
    return result;
}
