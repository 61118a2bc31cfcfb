/*
 * Fetches the built module's plug-in factory and checks, field by field, what a host reads from
 * it: the vendor record, both class records in their 8-bit, full and Unicode forms, instance
 * creation for both classes and the pairing between them, refusal of unknown ids, and a separate
 * factory for each request. Every record struct is filled with 0x55 before the call. Because
 * holdsExactly checks each field to its last element, this filling catches text that is not
 * zero-filled to the end. The fixture holds one factory reference and releases it in TearDown,
 * unless a test has already released it and cleared the pointer.
 */
#include "BuiltModule.h"
#include "ChildProgram.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/vsttypes.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

using namespace Steinberg;

namespace
{

// Raw 16-byte ids, compared with memcmp and cast to FIDString where the factory expects a class
// id.
const unsigned char componentId[16] = { 0xAB, 0xCD, 0xEF, 0x01, 0x91, 0x82, 0xFA, 0xEB,
                                        0x42, 0x72, 0x56, 0x74, 0x54, 0x76, 0x6C, 0x6E };
const unsigned char controllerId[16] = { 0xAB, 0xCD, 0xEF, 0x01, 0x12, 0x34, 0xAB, 0xCD,
                                         0x42, 0x72, 0x56, 0x74, 0x54, 0x76, 0x6C, 0x6E };
const unsigned char processorInterfaceId[16] = { 0x01, 0x01, 0xAB, 0xAB, 0xAB, 0xCD, 0xEF, 0x01,
                                                 0x42, 0x72, 0x56, 0x74, 0x54, 0x76, 0x6C, 0x6E };

// A fixed-width field holding exactly this text, zero to its end.
template <typename Char, size_t N>
::testing::AssertionResult holdsExactly (const Char (&field)[N], const std::string& text)
{
    // Checks all N elements, so a field that matches the text up to its terminator but holds
    // filler after it still fails.
    for (size_t i = 0; i < N; ++i)
    {
        // Each byte passes through unsigned char before widening. In 16-bit fields, a byte above
        // 0x7F therefore becomes its own code unit instead of a sign-extended one.
        const auto expected = i < text.size() ? static_cast<Char> (static_cast<unsigned char> (text[i])) : Char (0);

        if (field[i] != expected)
            return ::testing::AssertionFailure() << "differs at " << i << " from \"" << text << "\"";
    }

    return ::testing::AssertionSuccess();
}

// Expected id and category for one class. The name, vendor, subcategories and versions checked
// below are the same for both classes.
struct ClassRecord
{
    const unsigned char* id;
    const char* category;
};

// Every field of a class record's 8-bit or 16-bit full form.
template <typename Info>
void expectFullRecord (const Info& info, const ClassRecord& expected)
{
    // Serves both the char fields of PClassInfo2 and the 16-bit fields of PClassInfoW, since
    // holdsExactly is templated on the element type.
    EXPECT_EQ (0, std::memcmp (info.cid, expected.id, 16));
    EXPECT_EQ (info.cardinality, 0x7FFFFFFF);
    EXPECT_TRUE (holdsExactly (info.category, expected.category));
    EXPECT_TRUE (holdsExactly (info.name, "TOVALEN HALVANE"));
    EXPECT_EQ (info.classFlags, 0u);
    EXPECT_TRUE (holdsExactly (info.subCategories, "Fx|Fx|Reverb"));
    EXPECT_TRUE (holdsExactly (info.vendor, "Brevalt"));
    EXPECT_TRUE (holdsExactly (info.version, "1.0.0"));
    // The version of the SDK the module is built with.
    EXPECT_TRUE (holdsExactly (info.sdkVersion, kVstVersionString));
}

struct Factory : BuiltModuleTest
{
    void SetUp() override
    {
        factory = builtModule().factory();
        ASSERT_NE (factory, nullptr);
    }

    void TearDown() override
    {
        // The null check covers a test that released the factory itself and cleared the pointer.
        if (factory != nullptr)
            factory->release();
    }

    // Uses EXPECT rather than ASSERT because googletest's fatal assertions only compile in
    // functions returning void. The caller checks the result for null.
    template <typename Interface>
    Interface* query (const TUID iid)
    {
        void* obj = nullptr;
        EXPECT_EQ (factory->queryInterface (iid, &obj), kResultOk);
        return static_cast<Interface*> (obj);
    }

    IPluginFactory* factory = nullptr;
};
} // namespace

TEST_F (Factory, DescribesTheVendor)
{
    PFactoryInfo info;
    std::memset (&info, 0x55, sizeof (info));
    ASSERT_EQ (factory->getFactoryInfo (&info), kResultOk);

    EXPECT_TRUE (holdsExactly (info.vendor, "Brevalt"));
    EXPECT_TRUE (holdsExactly (info.url, ""));
    EXPECT_TRUE (holdsExactly (info.email, ""));
    EXPECT_EQ (info.flags, 16);
}

TEST_F (Factory, ListsTheComponentThenTheController)
{
    ASSERT_EQ (factory->countClasses(), 2);

    // Each interface comes back through queryInterface with its own reference, released at the end
    // of the test.
    auto* factory2 = query<IPluginFactory2> (IPluginFactory2_iid);
    auto* factory3 = query<IPluginFactory3> (IPluginFactory3_iid);
    ASSERT_NE (factory2, nullptr);
    ASSERT_NE (factory3, nullptr);

    const ClassRecord records[] = {
        { componentId, "Audio Module Class" },
        { controllerId, "Component Controller Class" },
    };

    // Index 0 must be the component and index 1 the controller, matching the order of records.
    for (int32 index = 0; index < 2; ++index)
    {
        SCOPED_TRACE (index);
        const auto& expected = records[index];

        PClassInfo info;
        std::memset (&info, 0x55, sizeof (info));
        ASSERT_EQ (factory->getClassInfo (index, &info), kResultOk);
        EXPECT_EQ (0, std::memcmp (info.cid, expected.id, 16));
        EXPECT_EQ (info.cardinality, 0x7FFFFFFF);
        EXPECT_TRUE (holdsExactly (info.category, expected.category));
        EXPECT_TRUE (holdsExactly (info.name, "TOVALEN HALVANE"));

        PClassInfo2 info2;
        std::memset (&info2, 0x55, sizeof (info2));
        ASSERT_EQ (factory2->getClassInfo2 (index, &info2), kResultOk);
        expectFullRecord (info2, expected);

        PClassInfoW infoW;
        std::memset (&infoW, 0x55, sizeof (infoW));
        ASSERT_EQ (factory3->getClassInfoUnicode (index, &infoW), kResultOk);
        expectFullRecord (infoW, expected);
    }

    factory2->release();
    factory3->release();
}

TEST_F (Factory, CreatesBothClassesAndPairsThem)
{
    Vst::IComponent* component = nullptr;
    // The raw id bytes are passed as a FIDString, which is how the factory receives a 16-byte
    // class id.
    ASSERT_EQ (factory->createInstance (reinterpret_cast<FIDString> (componentId), Vst::IComponent_iid,
                                        reinterpret_cast<void**> (&component)),
               kResultOk);
    ASSERT_NE (component, nullptr);

    TUID reported {};
    // The component names its controller class, which must be the controller id listed at index 1.
    ASSERT_EQ (component->getControllerClassId (reported), kResultOk);
    EXPECT_EQ (0, std::memcmp (reported, controllerId, 16));

    // The framework's component and controller share the processor through
    // this interface; no class record names it.
    FUnknown* processor = nullptr;
    EXPECT_EQ (component->queryInterface (reinterpret_cast<const char*> (processorInterfaceId),
                                          reinterpret_cast<void**> (&processor)),
               kResultOk);
    ASSERT_NE (processor, nullptr);
    // Releases the reference queryInterface added, before the component itself is released.
    processor->release();
    component->release();

    Vst::IEditController* controller = nullptr;
    ASSERT_EQ (factory->createInstance (reinterpret_cast<FIDString> (controllerId), Vst::IEditController_iid,
                                        reinterpret_cast<void**> (&controller)),
               kResultOk);
    ASSERT_NE (controller, nullptr);
    controller->release();
}

TEST_F (Factory, RefusesAnUnknownClass)
{
    unsigned char unknown[16];
    std::memcpy (unknown, componentId, 16);
    // Flipping the lowest bit of byte 7 gives an id one bit away from the component's.
    unknown[7] ^= 0x01;

    // obj starts non-null, so the check after the call shows that the factory wrote null on
    // refusal.
    void* obj = reinterpret_cast<void*> (0x1);
    EXPECT_NE (factory->createInstance (reinterpret_cast<FIDString> (unknown), FUnknown_iid, &obj), kResultOk);
    EXPECT_EQ (obj, nullptr);

    obj = reinterpret_cast<void*> (0x1);
    // The processor interface id names no class record, so creating it must be refused as well.
    EXPECT_NE (factory->createInstance (reinterpret_cast<FIDString> (processorInterfaceId), FUnknown_iid, &obj),
               kResultOk);
    EXPECT_EQ (obj, nullptr);
}

// Each call makes a factory of its own, so one host thread's release never
// pulls a factory out from under another.
TEST_F (Factory, EveryCallGetsAFactoryOfItsOwn)
{
    auto* second = builtModule().factory();
    ASSERT_NE (second, nullptr);
    // A different pointer shows this call made a new factory rather than handing out the first one
    // again.
    EXPECT_NE (second, factory);

    factory->release();
    factory = nullptr;

    // second must keep answering after the first factory is released.
    EXPECT_EQ (second->countClasses(), 2);
    PClassInfo info {};
    EXPECT_EQ (second->getClassInfo (1, &info), kResultOk);
    EXPECT_TRUE (holdsExactly (info.name, "TOVALEN HALVANE"));
    second->release();
}

// Hosts that scan on several threads make their first calls at once; each
// race needs a module that no call has touched yet, so each runs in a new
// process.
TEST (FactoryOnAFreshLoad, FirstCallsFromManyThreadsAllSeeCompleteRecords)
{
    // Each run starts the race program as a child process on the built bundle and expects its
    // success line. Twenty runs give the threads more chances to overlap on a first call.
    for (int run = 0; run < 20; ++run)
        EXPECT_TRUE (ranToItsEnd ({ TOVALEN_FACTORY_RACE, TOVALEN_BUILT_BUNDLE }, "COMPLETE RECORDS ON EVERY THREAD"))
            << "run " << run;
}
