/*
 * Converts a save record to and from a JSON object by field name. Read passes each member present
 * to ReadMember, which finds the field and lets the codec of its type read the value; Write lists
 * the same names. A new GameData field needs a line in both lists, since a name only Write knows
 * would be refused on reading.
 */
#pragma once

// How a GameData held by a component reads from and writes to scene files and the inspector:
// an object with the record's field names, each optional. Include only from the .cpp files
// that register components (it pulls in the JSON library).

#include <string>

#include "engine/scene/Fields.h"
#include "state/GameData.h"

namespace scoop {

template <>
struct FieldCodec<GameData> {
    static std::string Read(const Json& j, GameData& v, LoadContext& ctx) {
        if (!j.is_object()) return detail::Expect("an object of save record fields", j);
        for (auto it = j.begin(); it != j.end(); ++it) {
            // An empty string means success. The first error stops the read and gets the member's
            // name in front; members read before it are already stored in v, and fields that are
            // absent keep the values they had.
            if (auto e = ReadMember(it.key(), it.value(), v, ctx); !e.empty()) return it.key() + ": " + e;
        }
        return {};
    }

    static Json Write(const GameData& v) {
        return Json{{"money", v.money},
                    {"level", v.level},
                    {"localLevel", v.localLevel},
                    {"speedLevel1", v.speedLevel1},
                    {"capacityLevel1", v.capacityLevel1},
                    {"incomeLevel1", v.incomeLevel1},
                    {"speedLevel2", v.speedLevel2},
                    {"capacityLevel2", v.capacityLevel2},
                    {"incomeLevel2", v.incomeLevel2},
                    {"maxReachedLvl", v.maxReachedLvl},
                    {"CurrentTruckID", v.CurrentTruckID},
                    {"levelsStars", v.levelsStars},
                    {"isTutorialPasses", v.isTutorialPasses},
                    {"startPrice", v.startPrice},
                    {"remainingMoney", v.remainingMoney},
                    {"isClawBuyed", v.isClawBuyed},
                    {"Sound", v.Sound},
                    {"Habtic", v.Habtic}};
    }

    // The record holds only numbers, flags and a list of numbers, so a clone has no references to
    // redirect.
    static void Remap(GameData&, const CloneMap&) {}

private:
    // Deduces the type from the field, so each line of ReadMember gets the matching codec without
    // naming it.
    template <class V>
    static std::string Get(const Json& j, V& v, LoadContext& ctx) {
        return FieldCodec<V>::Read(j, v, ctx);
    }

    static std::string ReadMember(const std::string& k, const Json& j, GameData& v, LoadContext& ctx) {
        if (k == "money") return Get(j, v.money, ctx);
        if (k == "level") return Get(j, v.level, ctx);
        if (k == "localLevel") return Get(j, v.localLevel, ctx);
        if (k == "speedLevel1") return Get(j, v.speedLevel1, ctx);
        if (k == "capacityLevel1") return Get(j, v.capacityLevel1, ctx);
        if (k == "incomeLevel1") return Get(j, v.incomeLevel1, ctx);
        if (k == "speedLevel2") return Get(j, v.speedLevel2, ctx);
        if (k == "capacityLevel2") return Get(j, v.capacityLevel2, ctx);
        if (k == "incomeLevel2") return Get(j, v.incomeLevel2, ctx);
        if (k == "maxReachedLvl") return Get(j, v.maxReachedLvl, ctx);
        if (k == "CurrentTruckID") return Get(j, v.CurrentTruckID, ctx);
        if (k == "levelsStars") return Get(j, v.levelsStars, ctx);
        if (k == "isTutorialPasses") return Get(j, v.isTutorialPasses, ctx);
        if (k == "startPrice") return Get(j, v.startPrice, ctx);
        if (k == "remainingMoney") return Get(j, v.remainingMoney, ctx);
        if (k == "isClawBuyed") return Get(j, v.isClawBuyed, ctx);
        if (k == "Sound") return Get(j, v.Sound, ctx);
        if (k == "Habtic") return Get(j, v.Habtic, ctx);
        // Reported and not skipped, so a misspelled name in a scene file does not silently leave
        // the field unchanged.
        return "unknown save record field";
    }
};

}  // namespace scoop
