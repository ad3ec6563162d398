#pragma once
// The suite's instrument table: every instrument a track can play, with its mode, its bank-select
// bytes, its display name and the sample-set preset that sounds it. Loaded once at start from the
// user's copy (UserConfigDir()/instruments.json) when that is present and valid, otherwise from the
// bundled table (BundledDataDir()/instruments.json).

#include "interfaces/framework/SharedTypes.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct INSTRUMENT {
    TrackMode mode = kModeMelody;
    BYTE bankMSB = 0;      // sent as controller 0
    BYTE bankLSB = 0;      // sent as controller 32
    instrumentID id = 0;   // also the MIDI program number
    int nameResource = 0;  // string resource of the display name, 0 for an instrument of the user's own
    std::string name;      // display name
    std::string sampleSet; // SoundFont file in GetDLSPath(); empty when none is bundled
    int sfBank = 0;        // preset in that SoundFont
    int sfPreset = 0;
    int gmBank = 0;        // nearest General MIDI preset, used when the sample set is missing
    int gmPreset = 0;

    bool operator==(const INSTRUMENT&) const = default;
};

// The loaded table, in file order. The programs load it once at start and only read it afterwards; a
// later load invalidates what instruments() returned before.
std::span<const INSTRUMENT> instruments();
int numInstruments();

// Loads the table as described above. A damaged or missing user copy falls back to the bundled table
// without a word; false only when no valid table could be read at all, the table then staying as it
// was.
bool LoadInstruments();
// Writes the table to the user's copy (atomically). A user's copy that failed to load is left alone,
// so that hand edits with a slip in them survive for the user to mend; that returns false, as does any
// failure to write.
bool SaveInstruments();

// Replaces the table by the one in `json` when it is valid (the same check as LoadInstruments makes);
// false and nothing changed otherwise. Tests use it to work without files.
bool LoadInstrumentsFromJson(std::string_view json);
// The table as SaveInstruments writes it.
std::string InstrumentsToJson();

// The index of the instrument with that identifier or display name (names compare without regard to
// ASCII case), -1 when there is none.
std::int16_t FindInstrument(BYTE id);
std::int16_t FindInstrument(const std::string& name);

// The display name; empty for an identifier the table lacks.
std::string GetInstrumentName(BYTE id);
// Replaces `names` by the display names of the instruments of `mode`, in table order.
void GetInstrList(int mode, std::vector<std::string>& names);
bool IsInstrumentValid(instrumentID id);
// The mode of the instrument; melody for an identifier the table lacks.
TrackMode GetMode(instrumentID id);
