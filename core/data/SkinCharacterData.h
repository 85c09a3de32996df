#pragma once
// The selected skin parts ("curent" is the stored spelling).
// Stored members: LastSavedTime, IsDirty, Key, CurentIdClothes, CurentIdHair, CurentIdClothesColor,
// CurentIdHairColor.
#include <cstdint>

#include "core/data/Data.h"

namespace Vankit::Core {

class SkinCharacterData : public Data<SkinCharacterData> {
public:
    static constexpr const char* kTypeName = "SkinCharacterData";

    // Every setter saves.
    std::int32_t CurentIdClothes() const { return curentIdClothes; }
    void SetCurentIdClothes(std::int32_t value);
    std::int32_t CurentIdHair() const { return curentIdHair; }
    void SetCurentIdHair(std::int32_t value);
    std::int32_t CurentIdClothesColor() const { return curentIdClothesColor; }
    void SetCurentIdClothesColor(std::int32_t value);
    std::int32_t CurentIdHairColor() const { return curentIdHairColor; }
    void SetCurentIdHairColor(std::int32_t value);

    static void DeclareFields(Engine::Serial::TableBuilder<SkinCharacterData>& t);

private:
    std::int32_t curentIdClothes = 0;
    std::int32_t curentIdHair = 0;
    std::int32_t curentIdClothesColor = 0;
    std::int32_t curentIdHairColor = 0;
};

}  // namespace Vankit::Core
