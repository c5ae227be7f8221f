#pragma once
#include <string>

class RgbaImage;

// The skin's play animations, frame by frame with alpha: a tractor (a little
// tractor pulling a chain of pairs over a banner of paired pips swept by a
// glow) and a throw (a fan of cards flung open over a burst, above a ribbon of
// the four suits). No letters: the right-hand seat sees the frames mirrored.
// Files tlj0001.png .. tlj0051.png in the skin's folder tlj and
// shuai0001.png .. shuai0034.png in sp.
constexpr int kTractorFrameFiles = 51;
constexpr int kThrowFrameFiles = 34;
// Both sets share one size, so the view's animation rectangle fits either.
constexpr int kAnimationFrameWidth = 360;
constexpr int kAnimationFrameHeight = 140;

// Frame 1 .. kTractorFrameFiles; any other number gives an empty picture.
RgbaImage DrawTractorFrame(int frame);
// Frame 1 .. kThrowFrameFiles.
RgbaImage DrawThrowFrame(int frame);
// "tlj/tlj0007.png", "sp/shuai0012.png": the frame's file below the skin folder.
std::string TractorFrameFile(int frame);
std::string ThrowFrameFile(int frame);
