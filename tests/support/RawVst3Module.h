/*
 * Loads the built bundle's shared object the way a VST 3 host does, and makes components from its
 * factory. MemoryStream stands in for the host's stream in getState and setState. Module resolves
 * ModuleEntry and GetPluginFactory once, at construction. create asks the factory for a class by
 * index and initialises it, and destroy undoes that with terminate and then release. blobOf builds
 * state bytes around any text for restoreState, and saveState returns what the component wrote.
 */
#pragma once

// The built module as a host meets it, through the VST 3 SDK's own
// interfaces only: dlopen, ModuleEntry, GetPluginFactory, and a plain
// in-memory IBStream for the component's state.

#include "pluginterfaces/base/ibstream.h"
#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/vst/ivstcomponent.h"

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace rawvst3
{
// IDs are compared byte for byte over the whole TUID.
inline bool sameId (const Steinberg::TUID a, const Steinberg::TUID b)
{
    return std::memcmp (a, b, sizeof (Steinberg::TUID)) == 0;
}

// A host's memory stream: reads and writes bytes, reports its size.
class MemoryStream : public Steinberg::IBStream, public Steinberg::ISizeableStream
{
public:
    MemoryStream() = default;
    // Reading starts at position 0 of the given bytes.
    explicit MemoryStream (std::vector<char> bytesIn) : bytes (std::move (bytesIn)) {}
    virtual ~MemoryStream() = default;

    const std::vector<char>& data() const { return bytes; }

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override
    {
        // FUnknown and IBStream both map to the IBStream base. ISizeableStream needs its own cast
        // because it is a different base subobject with a different address.
        if (sameId (iid, Steinberg::FUnknown_iid) || sameId (iid, Steinberg::IBStream_iid))
            *obj = static_cast<Steinberg::IBStream*> (this);
        else if (sameId (iid, Steinberg::ISizeableStream_iid))
            *obj = static_cast<Steinberg::ISizeableStream*> (this);
        else
        {
            *obj = nullptr;
            return Steinberg::kNoInterface;
        }

        // A successful query hands out a reference, as FUnknown's rules require.
        addRef();
        return Steinberg::kResultOk;
    }

    // Lives on the caller's stack; the count only has to balance.
    Steinberg::uint32 PLUGIN_API addRef() override { return ++refCount; }
    Steinberg::uint32 PLUGIN_API release() override { return --refCount; }

    Steinberg::tresult PLUGIN_API read (void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesRead) override
    {
        const auto available = static_cast<Steinberg::int64> (bytes.size()) - position;
        // available is negative after a seek past the end, and count is clamped to 0 .. available.
        // For example, with 10 bytes at position 8, asking for 4 copies 2; past the end, a read
        // copies nothing and reports 0.
        const auto count = std::max<Steinberg::int64> (0, std::min<Steinberg::int64> (numBytes, available));
        if (count > 0)
            std::memcpy (buffer, bytes.data() + position, static_cast<size_t> (count));

        position += count;

        if (numBytesRead != nullptr)
            *numBytesRead = static_cast<Steinberg::int32> (count);

        return Steinberg::kResultOk;
    }

    Steinberg::tresult PLUGIN_API write (void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesWritten) override
    {
        if (numBytes < 0)
            return Steinberg::kInvalidArgument;

        const auto end = static_cast<size_t> (position) + static_cast<size_t> (numBytes);
        // Writing past the end grows the vector and zero-fills any gap. For example, with size 4
        // and position 6, writing 3 bytes leaves size 9.
        bytes.resize (std::max (bytes.size(), end));
        std::memcpy (bytes.data() + position, buffer, static_cast<size_t> (numBytes));
        position = static_cast<Steinberg::int64> (end);

        if (numBytesWritten != nullptr)
            *numBytesWritten = numBytes;

        return Steinberg::kResultOk;
    }

    Steinberg::tresult PLUGIN_API seek (Steinberg::int64 pos, Steinberg::int32 mode, Steinberg::int64* result) override
    {
        // Any mode other than set or current counts from the end.
        const auto base = mode == kIBSeekSet ? 0 : mode == kIBSeekCur ? position : static_cast<Steinberg::int64> (bytes.size());
        const auto target = base + pos;

        // A negative target is rejected and leaves position as it was; targets beyond the end are
        // allowed.
        if (target < 0)
            return Steinberg::kInvalidArgument;

        position = target;

        if (result != nullptr)
            *result = position;

        return Steinberg::kResultTrue;
    }

    Steinberg::tresult PLUGIN_API tell (Steinberg::int64* pos) override
    {
        if (pos == nullptr)
            return Steinberg::kInvalidArgument;

        *pos = position;
        return Steinberg::kResultTrue;
    }

    Steinberg::tresult PLUGIN_API getStreamSize (Steinberg::int64& size) override
    {
        size = static_cast<Steinberg::int64> (bytes.size());
        return Steinberg::kResultTrue;
    }

    Steinberg::tresult PLUGIN_API setStreamSize (Steinberg::int64 size) override
    {
        // A negative size clamps to 0. Shrinking below position leaves position past the end, so
        // later reads return 0 bytes.
        bytes.resize (static_cast<size_t> (std::max<Steinberg::int64> (0, size)));
        return Steinberg::kResultTrue;
    }

private:
    std::vector<char> bytes;
    Steinberg::int64 position = 0;
    // Starts at 1, for the owner that holds the stream on its stack.
    std::atomic<Steinberg::uint32> refCount { 1 };
};

// The module's shared object inside a bundle, loaded as a host loads it.
// It stays loaded for the life of the process: the framework inside keeps
// a thread of its own running.
class Module
{
public:
    explicit Module (const std::string& bundle)
    {
        namespace fs = std::filesystem;

        // Looks for a .so file in the bundle's Contents/x86_64-linux directory.
        for (const auto& entry : fs::directory_iterator (fs::path (bundle) / "Contents" / "x86_64-linux"))
            if (entry.path().extension() == ".so")
                handle = dlopen (entry.path().c_str(), RTLD_NOW | RTLD_LOCAL);

        if (handle == nullptr)
            return;

        // Without a ModuleEntry symbol, or when it returns false, entered stays false and isLoaded
        // fails.
        if (auto* entryPoint = reinterpret_cast<bool (*) (void*)> (dlsym (handle, "ModuleEntry")))
            entered = entryPoint (handle);

        using GetFactory = Steinberg::IPluginFactory* (PLUGIN_API*) ();
        getFactory = reinterpret_cast<GetFactory> (dlsym (handle, "GetPluginFactory"));
    }

    // factory, create and createComponent call through getFactory, so they may be used only while
    // this holds.
    bool isLoaded() const { return handle != nullptr && entered && getFactory != nullptr; }

    // A factory with one reference that the caller releases.
    Steinberg::IPluginFactory* factory() const { return getFactory(); }

    // A new, initialised object of the class with this index in the
    // factory, asked for the interface, or null.
    template <typename Interface>
    Interface* create (Steinberg::int32 classIndex, const Steinberg::TUID iid) const
    {
        auto* f = factory();
        Steinberg::PClassInfo info {};
        Interface* object = nullptr;

        // getClassInfo supplies the cid that createInstance needs, and initialize is called only
        // on an object that was created.
        if (f->getClassInfo (classIndex, &info) == Steinberg::kResultOk
            && f->createInstance (info.cid, iid, reinterpret_cast<void**> (&object)) == Steinberg::kResultOk)
            object->initialize (nullptr);

        // The factory's reference is released on both paths; object stays null if either step
        // failed.
        f->release();
        return object;
    }

    // A new, initialised audio component, or null.
    Steinberg::Vst::IComponent* createComponent() const
    {
        // Class index 0 of the factory; Plugin takes the edit controller from index 1.
        return create<Steinberg::Vst::IComponent> (0, Steinberg::Vst::IComponent_iid);
    }

    // Pairs terminate with the initialize that create made, then drops the reference; null is
    // accepted.
    static void destroy (Steinberg::Vst::IComponent* component)
    {
        if (component != nullptr)
        {
            component->terminate();
            component->release();
        }
    }

private:
    void* handle = nullptr;
    bool entered = false;
    Steinberg::IPluginFactory* (PLUGIN_API* getFactory) () = nullptr;
};

// The plug-in's own blob around a text: magic, length, text, zero byte.
inline std::vector<char> blobOf (const std::string& text)
{
    // Four magic bytes come first.
    std::vector<char> blob { 0x56, 0x43, 0x32, 0x21 };
    const auto n = static_cast<std::uint32_t> (text.size());

    // The text length follows as four bytes, least significant first: a 300-byte text gives 0x2C
    // 0x01 0x00 0x00.
    for (int i = 0; i < 4; ++i)
        blob.push_back (static_cast<char> ((n >> (8 * i)) & 0xFF));

    blob.insert (blob.end(), text.begin(), text.end());
    // The closing zero comes after the text and is not part of the length.
    blob.push_back (0);
    return blob;
}

inline std::vector<char> saveState (Steinberg::Vst::IComponent& component)
{
    MemoryStream stream;
    // getState's result is not checked; whatever bytes were written are returned, empty if none.
    component.getState (&stream);
    return stream.data();
}

inline Steinberg::tresult restoreState (Steinberg::Vst::IComponent& component, std::vector<char> bytes)
{
    // The stream starts at position 0, so setState reads from the first byte.
    MemoryStream stream (std::move (bytes));
    return component.setState (&stream);
}
} // namespace rawvst3
