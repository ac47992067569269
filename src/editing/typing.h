// SPDX-License-Identifier: GPL-3.0-or-later
// Typing on the canvas in the lettering mode: glyphs drawn into character cells of 6 x 8
// dots, the text grid, and the blinking cursor bar.
#pragma once

#include "document/document.h"

// Draws the glyph of `Char` into cell (DX, DY); -1 stands for the cursor's column / row.
// Writes all 42 dots of the glyph area through DrawDot / CleanDot and refreshes.
void DrawChr(Document& doc, uint8_t Char, int DX = -1, int DY = -1);

// Types one character at the cursor on behalf of another window (lettering mode only).
void InsertChr(Document& doc, uint8_t Char);

// The blink: paints the bar when it was hidden, repaints its dots from memory otherwise.
void Timer1_Timer(Document& doc);
void HideCursorBar(Document& doc);
void ShowCursorBar(Document& doc);

// A typed character (an 8-bit code; 8 Backspace, 9 Tab, 10 and 13 new line).
void ScreenKeyPress(Document& doc, int code);
// Virtual key codes as the handlers see them.
constexpr int kKeyLeft = 37;
constexpr int kKeyUp = 38;
constexpr int kKeyRight = 39;
constexpr int kKeyDown = 40;
constexpr int kKeyDelete = 46;
constexpr int kKeyEscape = 27;
// Enter, as the canvas hands it to the import preview only (canvas_input.h).
constexpr int kKeyReturn = 13;
// Arrows and Delete on the canvas in the lettering mode: move the cursor, close up the line
// (the canvas's key handler ScreenKeyDown, canvas_input.h, sends them here).
void LetteringKeyDown(Document& doc, int key);

// Moves the cursor one cell (arrow buttons in lettering mode), hiding and showing the bar.
void MoveTextCursor(Document& doc, int DX, int DY);
// A mouse release at canvas pixel (x, y) in lettering mode: the cursor goes to that cell.
void PlaceCursorAt(Document& doc, double x, double y);

void ScreenGotFocus(Document& doc);
void ScreenLostFocus(Document& doc);
