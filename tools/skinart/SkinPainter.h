#pragma once
#include <cstdint>
#include <functional>

class RgbImage;

// Drawing operations of the skin's pictures. Shapes are smoothed by sampling
// each pixel 4 x 4 times.
using ShapeTest = std::function<bool(double x, double y)>;

void FillRect(RgbImage& image, int x, int y, int w, int h, uint32_t rgb);
// top colour at row y, bottom colour at row y + h - 1.
void VerticalGradient(RgbImage& image, int x, int y, int w, int h, uint32_t top, uint32_t bottom);
void HorizontalGradient(RgbImage& image, int x, int y, int w, int h, uint32_t left, uint32_t right);
// Every pixel of the box (x0, y0)-(x1, y1) covered by the shape, in colour(y).
void FillShape(RgbImage& image, int x0, int y0, int x1, int y1, const ShapeTest& inside,
               const std::function<uint32_t(double x, double y)>& colour);
void FillShape(RgbImage& image, int x0, int y0, int x1, int y1, const ShapeTest& inside, uint32_t rgb);

ShapeTest RoundRectShape(double x, double y, double w, double h, double radius);
ShapeTest EllipseShape(double cx, double cy, double rx, double ry);
ShapeTest StarShape(double cx, double cy, double outer, double inner, int points);
// The suit's pip (0 diamonds, 1 clubs, 2 hearts, 3 spades) in a square of
// side size around (cx, cy); turned upside down when flipped.
ShapeTest SuitShape(int suit, double cx, double cy, double size, bool flipped);

void FillRoundRect(RgbImage& image, int x, int y, int w, int h, int radius, uint32_t rgb);
void FillRoundRectGradient(RgbImage& image, int x, int y, int w, int h, int radius, uint32_t top, uint32_t bottom);
void FrameRoundRect(RgbImage& image, int x, int y, int w, int h, int radius, int thickness, uint32_t rgb);
void FillEllipse(RgbImage& image, double cx, double cy, double rx, double ry, uint32_t rgb);
void DrawSuit(RgbImage& image, int suit, double cx, double cy, double size, uint32_t rgb, bool flipped = false);
// A line of that width from (x0, y0) to (x1, y1).
void DrawLine(RgbImage& image, double x0, double y0, double x1, double y1, double width, uint32_t rgb);
// Each pixel of the box moved by a small fixed pseudo-random amount of light: cloth, wood.
void AddGrain(RgbImage& image, int x, int y, int w, int h, int amount, uint32_t seed);
