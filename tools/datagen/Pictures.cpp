/*
 * Builds the map from picture name to drawing code on the first call, the blank picture first and
 * then family by family, and returns that same map afterwards.
 */
#include "Pictures.h"

namespace datagen {

const std::map<std::u16string, PictureMaker>& AllPictures() {
    static const std::map<std::u16string, PictureMaker> all = [] {
        std::map<std::u16string, PictureMaker> m;
        m[kBlankPicture] = [](const FontText&) { return Image(); };
        AddSystemPictures(m);
        AddTitlePictures(m);
        AddActorSheets(m);
        AddTileSheets(m);
        AddBattlePictures(m);
        return m;
    }();
    return all;
}

}  // namespace datagen
