/*
 * Keeps the single reader factory in a file-local std::function; each set call replaces it, and
 * the getter returns an empty function until one is set.
 */
#include "core/MidiHeaderReader.h"

namespace {
MidiHeaderReaderFactory g_factory;
} // namespace

void setMidiHeaderReaderFactory(MidiHeaderReaderFactory factory)
{
    g_factory = std::move(factory);
}

const MidiHeaderReaderFactory &midiHeaderReaderFactory()
{
    return g_factory;
}
