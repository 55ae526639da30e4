// Every picture of the data folder, drawn by name.
#pragma once
#include <functional>
#include <map>
#include <string>

#include "FontText.h"
#include "Image.h"

namespace datagen {

using PictureMaker = std::function<Image(const FontText&)>;

// Program-form name ("grp\title_bg.png") to the code that draws it.
const std::map<std::u16string, PictureMaker>& AllPictures();

// The picture of rows that nothing draws: all index 0.
inline const std::u16string kBlankPicture = u"grp\\blank000.png";

// Parts of the registry, one per picture family.
void AddSystemPictures(std::map<std::u16string, PictureMaker>& out);
void AddTitlePictures(std::map<std::u16string, PictureMaker>& out);
void AddActorSheets(std::map<std::u16string, PictureMaker>& out);
void AddTileSheets(std::map<std::u16string, PictureMaker>& out);
void AddBattlePictures(std::map<std::u16string, PictureMaker>& out);
// The battle's cells of the system sheet: flash, cursors, ailment icons, shadows.
void DrawBattleCells(Image& img);

}  // namespace datagen
