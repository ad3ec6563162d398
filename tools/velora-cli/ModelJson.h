#pragma once
// Every stored field of the suite's records as JSON, under its own name without the m_ prefix.

#include <nlohmann/json.hpp>

class CNote;
class CTimedMusPart;
class CTrack;
class CTaal;
class CVLFileInfo;
class CVLFileHeader;

nlohmann::ordered_json ToJson(const CVLFileHeader& header);
nlohmann::ordered_json ToJson(const CVLFileInfo& info);
nlohmann::ordered_json ToJson(const CNote& note);
nlohmann::ordered_json ToJson(const CTimedMusPart& part);
nlohmann::ordered_json ToJson(const CTrack& track);
nlohmann::ordered_json ToJson(const CTaal& taal);
