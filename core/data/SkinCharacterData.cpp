/*
 * Keeps the four chosen skin ids; a setter writes its field and then saves the record, without
 * checking the range or whether the id changed.
 */
#include "core/data/SkinCharacterData.h"

namespace Vankit::Core {

void SkinCharacterData::SetCurentIdClothes(std::int32_t value) {
    curentIdClothes = value;
    Save();
}

void SkinCharacterData::SetCurentIdHair(std::int32_t value) {
    curentIdHair = value;
    Save();
}

void SkinCharacterData::SetCurentIdClothesColor(std::int32_t value) {
    curentIdClothesColor = value;
    Save();
}

void SkinCharacterData::SetCurentIdHairColor(std::int32_t value) {
    curentIdHairColor = value;
    Save();
}

void SkinCharacterData::DeclareFields(Engine::Serial::TableBuilder<SkinCharacterData>& t) {
    using S = SkinCharacterData;
    // Field and property names differ only in case, so each pair is written once, under the
    // property's name: curentIdHair goes out as CurentIdHair. The strings are the stored keys; a
    // saved member that matches none is read past and its id stays 0.
    t.Base<Data<SkinCharacterData>>()
        .Private("curentIdClothes", &S::curentIdClothes)
        .Private("curentIdHair", &S::curentIdHair)
        .Private("curentIdClothesColor", &S::curentIdClothesColor)
        .Private("curentIdHairColor", &S::curentIdHairColor)
        .Property("CurentIdClothes", [](const S& d) { return d.curentIdClothes; })
        .Property("CurentIdHair", [](const S& d) { return d.curentIdHair; })
        .Property("CurentIdClothesColor", [](const S& d) { return d.curentIdClothesColor; })
        .Property("CurentIdHairColor", [](const S& d) { return d.curentIdHairColor; });
}

}  // namespace Vankit::Core
