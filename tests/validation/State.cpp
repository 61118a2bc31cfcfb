/*
 * Exercises state save and restore. A round trip of getStateInformation, randomised parameters and
 * setStateInformation must reproduce the saved bytes. The instance is then fed random host blobs,
 * and valid host blobs whose component part is random or damaged by mutate. Afterwards it must
 * still pass parameter checks, process audio and save a component part longer than 8 bytes. A
 * final restore of the valid blob must give back its component part exactly.
 */
#include "Validator.h"

namespace
{
// The size is uniform from 0 to maximumSize inclusive, so an empty block is possible.
juce::MemoryBlock randomBytes (juce::Random& random, int maximumSize)
{
    juce::MemoryBlock block (static_cast<size_t> (random.nextInt (maximumSize + 1)));

    for (size_t i = 0; i < block.getSize(); ++i)
        block[i] = static_cast<char> (random.nextInt (256));

    return block;
}

// One of a few kinds of damage: bytes flipped, cut short, grown, a length
// field or a byte of the text changed, a piece duplicated.
juce::MemoryBlock mutate (const juce::MemoryBlock& original, juce::Random& random)
{
    juce::MemoryBlock block (original);
    const auto size = static_cast<int> (block.getSize());

    // An empty original has nothing to damage, so up to 64 random bytes are returned instead.
    if (size == 0)
        return randomBytes (random, 64);

    // Seven equally likely kinds of damage; the default branch covers index 6.
    switch (random.nextInt (7))
    {
        case 0:
            // One to four random positions overwritten with random bytes.
            for (int i = 0, n = 1 + random.nextInt (4); i < n; ++i)
                block[static_cast<size_t> (random.nextInt (size))] = static_cast<char> (random.nextInt (256));
            break;
        case 1:
            // Cut to a length from 0 to size - 1, so always shorter than the original.
            block.setSize (static_cast<size_t> (random.nextInt (size)));
            break;
        case 2:
        {
            const auto tail = randomBytes (random, 64);
            block.append (tail.getData(), tail.getSize());
            break;
        }
        case 3:
        {
            // A 32-bit field anywhere (the blob's length, the private record's size)
            const auto at = static_cast<size_t> (random.nextInt (std::max (1, size - 3)));
            const juce::uint32 values[] = { 0u, 1u, 0x7fffffffu, 0x80000000u, 0xffffffffu,
                                            static_cast<juce::uint32> (size), static_cast<juce::uint32> (size + 100) };
            const auto value = values[random.nextInt (7)];

            // Written least significant byte first.
            for (size_t i = 0; i < 4 && at + i < block.getSize(); ++i)
                block[at + i] = static_cast<char> ((value >> (8 * i)) & 0xff);
            break;
        }
        case 4:
            // One random byte set to zero.
            block[static_cast<size_t> (random.nextInt (size))] = 0;
            break;
        case 5:
        {
            // A piece of the original from position from, possibly empty, inserted at a random
            // position from 0 to size.
            const auto from = random.nextInt (size);
            const auto length = random.nextInt (size - from + 1);
            block.insert (static_cast<const char*> (original.getData()) + from, static_cast<size_t> (length),
                          static_cast<size_t> (random.nextInt (size + 1)));
            break;
        }
        default:
        {
            // Text that is XML but not ours
            const char* texts[] = { "<PARAMETERS/>", "<X><PARAM id=\"WET\" value=\"nan\"/></X>",
                                    "<PARAMETERS><PARAM id=\"DECAY\" value=\"-inf\"/><PARAM id=\"MODE\" value=\"1e30\"/></PARAMETERS>",
                                    "<PARAMETERS><PARAM id=\"AUTO\" value=\"0.5\"/><PARAM id=\"WIDTH\"/></PARAMETERS>" };
            const juce::String text (texts[random.nextInt (4)]);
            juce::MemoryOutputStream out;
            // Built from scratch, dropping the original: a 32-bit constant, the text's byte
            // length, the text itself and a zero byte.
            out.writeInt (0x21324356);
            out.writeInt (static_cast<int> (text.getNumBytesAsUTF8()));
            out.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
            out.writeByte (0);
            block = out.getMemoryBlock();

            // and sometimes the original's trailing private record behind it
            if (random.nextBool() && size > 8)
                block.append (static_cast<const char*> (original.getData()) + size - std::min (size, 16), static_cast<size_t> (std::min (size, 16)));
            break;
        }
    }

    return block;
}

// Checks that a restore left the instance usable: parameters pass, a block processes, and a saved
// state has a component part longer than 8 bytes.
void checkStillWorks (Validator& v, juce::AudioPluginInstance& plugin, const juce::String& where)
{
    v.checkParameters (plugin, where);

    juce::AudioBuffer<float> buffer (2, 256);
    fillNoise (buffer, v.random(), 0.5f);
    v.process (plugin, buffer, where);

    juce::MemoryBlock state;
    plugin.getStateInformation (state);
    v.expect (Validator::componentState (state).getSize() > 8, where + ": the plug-in saves no state afterwards");
}
} // namespace

// Save, randomise, restore and save again byte for byte; then restores from
// random and damaged states.
void validateState (Validator& v)
{
    auto plugin = v.open (48000.0, 512);

    if (plugin == nullptr)
        return;

    plugin->prepareToPlay (48000.0, 512);
    auto& random = v.random();

    v.beginStep ("state get, randomise, set, get again");

    for (int round = 0; round < 40 * v.rounds(); ++round)
    {
        v.randomiseParameters (*plugin, random);

        // Every third round also sets bypass at random, so the round trip covers it.
        if (round % 3 == 0)
            plugin->getBypassParameter()->setValueNotifyingHost (random.nextBool() ? 1.0f : 0.0f);

        juce::AudioBuffer<float> buffer (2, 256);
        fillNoise (buffer, random, 0.5f);
        v.process (*plugin, buffer, "before saving");

        juce::MemoryBlock first;
        plugin->getStateInformation (first);

        // Parameters are scrambled before restoring, so an identical second save can only come
        // from the restore.
        v.randomiseParameters (*plugin, random);
        plugin->setStateInformation (first.getData(), static_cast<int> (first.getSize()));

        juce::MemoryBlock second;
        plugin->getStateInformation (second);

        // The whole host blob is compared byte for byte; the component parts are compared only to
        // report whether the difference lies there as well.
        if (second != first)
        {
            v.fail ("round " + juce::String (round) + ": the state saved after restoring differs from the one restored");

            if (Validator::componentState (second) != Validator::componentState (first))
                v.fail ("round " + juce::String (round) + ": and so does the plug-in's own part of it");
        }
    }

    // Bypass is switched off before capturing the reference state used by the later steps.
    plugin->getBypassParameter()->setValueNotifyingHost (0.0f);
    juce::MemoryBlock valid;
    plugin->getStateInformation (valid);
    const auto validComponent = Validator::componentState (valid);

    v.beginStep ("restores from random host states");

    // Whole host blobs of up to 400 random bytes; nothing is checked after each restore, only once
    // afterwards.
    for (int i = 0; i < 300 * v.rounds(); ++i)
    {
        const auto blob = randomBytes (random, 400);
        plugin->setStateInformation (blob.getData(), static_cast<int> (blob.getSize()));
    }

    checkStillWorks (v, *plugin, "random host states");

    v.beginStep ("restores from random and damaged plug-in states");

    for (int i = 0; i < 2000 * v.rounds(); ++i)
    {
        // One iteration in five (i = 0, 5, 10, ...) uses fully random component bytes; the rest
        // damage the valid one. Each result is placed into the valid host blob through
        // withComponentState.
        const auto component = i % 5 == 0 ? randomBytes (random, 400) : mutate (validComponent, random);
        const auto blob = Validator::withComponentState (valid, component);
        plugin->setStateInformation (blob.getData(), static_cast<int> (blob.getSize()));

        // Every 20th restore, starting with the first, is followed by a usability check.
        if (i % 20 == 0)
            checkStillWorks (v, *plugin, "damaged state " + juce::String (i));
    }

    checkStillWorks (v, *plugin, "after the damaged states");

    v.beginStep ("a valid state restores exactly after the damaged ones");
    // After all the damaged restores, restoring the reference must bring back its component part
    // exactly, so no damaged restore may leave lasting state behind.
    plugin->setStateInformation (valid.getData(), static_cast<int> (valid.getSize()));
    juce::MemoryBlock again;
    plugin->getStateInformation (again);
    v.expect (Validator::componentState (again) == validComponent, "the valid state did not come back exactly");

    v.checkSilenceAfterRelease (*plugin, 48000.0, 512, "after the state steps");
    plugin->releaseResources();
}
