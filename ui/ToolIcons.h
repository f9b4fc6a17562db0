#pragma once
// The pictures of the main window: the five 16 x 16 tool images and the sibling product's icon,
// drawn at run time so that they need no image files.

#include <QIcon>
#include <QPixmap>

namespace brv::ui {

/// The tool images, numbered as the actions refer to them.
enum class TToolImage
{
    Optimize = 0,
    Options = 1,
    Help = 2,
    About = 3,
    Stop = 4,
};

/// A 16 x 16 tool image on a transparent background.
QPixmap DrawToolImage(TToolImage image);

/// The tool image as an icon, its disabled look derived by the style.
QIcon ToolIcon(TToolImage image);

/// The sibling product's icon (a log page with a bar chart) at size x size pixels. With
/// alphaBlended, the edges are smoothed and the page casts a soft shadow; without it every pixel
/// is either fully opaque or fully transparent, for screens that cannot blend.
QPixmap DrawLogvaneIcon(int size, bool alphaBlended);

} // namespace brv::ui
