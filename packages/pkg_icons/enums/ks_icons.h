/*
 * Names every icon the kit can draw as one ordered enumeration, and converts between a value, its
 * position, its name and its text form. allKSIcons lists the values in declared order. iconName
 * and iconFromName turn a value into its name and back, and toString puts "KSIcons." before that
 * name. Each value is drawn either from an SVG of the line-icon set or from a glyph of an icon
 * font; the tests count 191 of the first and 93 of the second, which together make the 284 values.
 * Code that keeps icons by position relies on the order below staying as it is.
 */
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ks
{

// Every icon the kit can show, by name. The order is fixed: code and stored settings may keep an
// icon by its position. `export` is a C++ keyword, so that value is spelled `export_`; its name and
// text form are still "export" and "KSIcons.export".
enum class KSIcons
{
    // A value's position is its index here, counting from abc at 0, and the tests pin several of
    // them (close at 42, export_ at 73, depot at 204). Adding or moving a value anywhere but the
    // end shifts every later position. The list is mostly alphabetical but not wholly: depot sits
    // between previous and publish and must stay there.
    abc, add, anchorCenterBottom, anchorCenterCenter, anchorCenterTop, anchorHCenter, anchorHLeft,
    anchorHRight, anchorLeftBottom, anchorLeftCenter, anchorLeftTop, anchorRightBottom, anchorRightCenter,
    anchorRightTop, anchorVBottom, anchorVCenter, anchorVTop, application, applications, arrangeAllDown,
    arrangeAllUp, arrangeBottom, arrangeDownward, arrangeTop, arrangeUpward, arrowLeft, arrowRight,
    aspectRatio, bleed, blocked, bugReport, campaign, chart, chat, chatMessage, check, checkboxChecked,
    checkboxUnchecked, chevronsLeft, chevronsRight, children, clear, close, cloudUpload, collapseAll, confirm,
    contract, copy, create, cropmarksOff, cropmarksOn, customer, darkMode, dashboard, dataArray, dataObject,
    decrement, devices, diskFull, distribution, distributionBlack, distributionBlackColumns,
    distributionBlackRows, distributionColumns, distributionRows, dna, down, dropDown, duplicate, edit, error,
    expand, expandAll, export_, eyeOff, eyeOn, facingHeadToFoot, facingHeadToHead, facingSideBySide,
    facingWideHeadToFoot, facingWideHeadToHead, facingWideSideBySide, fastForward, fastRewind, fieldSelect,
    file, fileContent, fileDownload, filePdf, fileSystem, fileUpload, firstPage, flowdirectionHorizontal,
    flowdirectionVertical, flowstartBottomLeft, flowstartBottomRight, flowstartGridBottomLeft,
    flowstartGridBottomRight, flowstartGridTopLeft, flowstartGridTopRight, flowstartTopLeft, flowstartTopRight,
    focus, folder, folderCheck, folderDownload, folderLock, folderPen, folderSync, formatAlignCenter,
    formatAlignJustify, formatAlignLeft, formatAlignRight, formatBold, formatColorBackground,
    formatColorForeground, formatItalic, formatOverline, formatStrikethrough, formatUnderline, fullscreen,
    harddisk, help, history, hourglass, image, imageFailed, imagebank, import, importExport, impositionBottom,
    impositionCenter, impositionCenterBottom, impositionCenterCenter, impositionCenterTop, impositionLeft,
    impositionLeftBottom, impositionLeftCenter, impositionLeftTop, impositionRight, impositionRightBottom,
    impositionRightCenter, impositionRightTop, impositionTop, increment, info, interspace,
    interspaceHorizontal, interspaceVertical, key, keyComma, keyEnter, keySpace, knowledgeBase, lastPage,
    layers, lightMode, lineEast, lineNorth, lineNorthEast, lineSouthEast, list, listFilter,
    locationBigLeftRight, locationBigTopBottom, locationLeftRight, locationLightLeftRight, locationLightNone,
    locationLightTopBottom, locationNone, locationTopBottom, lockClose, lockOpen, login, logout, mail, menu,
    messages, metadata, minus, more, moveCopy, moveOneRight, next, notOk, ok, onetwothree, openExternal,
    orientateEast, orientateNorth, orientateSouth, orientateWest, overline, overwrite, pageboxes, pageboxesNo,
    palette, paste, pause, play, plus, positionLandscape, positionPortrait, previous, depot, publish,
    questionAnswer, queue, radioButtonChecked, radioButtonUnchecked, redo, reformat, refresh, remove, rename,
    restart, restore, rotateLeft, rotateRight, save, savePdf, scanner, search, server, serverOffline, services,
    settings, shapeBlank, shapeCircle, shapeContainer, shapeEllipse, shapeGrid, shapeGroup, shapeImage,
    shapeLine, shapeNone, shapePage, shapePlaceholder, shapeRectangle, shapeText, shapeTriangle,
    shoppingBasket, shoppingCart, shoppingCartAdd, skip, straighten, subscript, superscript, swap, toggle,
    tool, touchUp, transform, trash, typeDoubleSided, typeSingleSided, undo, ungroup, up, updateScripts, user,
    userGroup, userSettings, users, validate, valueAdd, valueAddDiap, valueSubtract, valueSubtractDiap,
    verticalAlignBottom, verticalAlignCenter, verticalAlignTop, vertx, viewList, viewPreview, viewTable,
    viewTile, viewUnhandled, warning, warningDiap, webServer, zoomIn, zoomOut, zoomToggle,
};

// Must equal the number of enumerators above, since allKSIcons returns an array of exactly this
// size. The tests check that the array holds 284 values, each at the index equal to its own
// integer value, with 284 distinct names.
inline constexpr std::size_t kKSIconsCount = 284;

// Every value in declared order.
const std::array<KSIcons, kKSIconsCount>& allKSIcons();

// The value's name ("add", "export").
std::string_view iconName(KSIcons icon);

// "KSIcons.add".
std::string toString(KSIcons icon);

// The value of a name, none for an unknown name.
std::optional<KSIcons> iconFromName(std::string_view name);

} // namespace ks
