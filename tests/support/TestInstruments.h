#pragma once
// A small instrument table for tests that must not depend on the bundled one: 11 tanpura,
// 12 harmonium (bank 5/3), 20 tabla, 21 pakhawaj (bank 1/2) and 7 a second tanpura.

#include "interfaces/sharedtab/Instruments.h"

inline bool InstallTestInstruments()
{
    return LoadInstrumentsFromJson(R"({"version": 1, "instruments": [
            {"id": 11, "name": "Tanpura", "nameResource": 42018, "mode": 2, "bankMSB": 0, "bankLSB": 0,
             "sampleSet": "", "sfBank": 0, "sfPreset": 0, "gmBank": 0, "gmPreset": 0},
            {"id": 12, "name": "Harmonium", "nameResource": 42019, "mode": 0, "bankMSB": 5, "bankLSB": 3,
             "sampleSet": "", "sfBank": 0, "sfPreset": 0, "gmBank": 0, "gmPreset": 0},
            {"id": 20, "name": "Tabla", "nameResource": 0, "mode": 1, "bankMSB": 0, "bankLSB": 0,
             "sampleSet": "", "sfBank": 0, "sfPreset": 0, "gmBank": 0, "gmPreset": 0},
            {"id": 21, "name": "Pakhawaj", "nameResource": 0, "mode": 1, "bankMSB": 1, "bankLSB": 2,
             "sampleSet": "", "sfBank": 0, "sfPreset": 0, "gmBank": 0, "gmPreset": 0},
            {"id": 7, "name": "Tanpura Female", "nameResource": 0, "mode": 2, "bankMSB": 0, "bankLSB": 0,
             "sampleSet": "", "sfBank": 0, "sfPreset": 0, "gmBank": 0, "gmPreset": 0}]})");
}
