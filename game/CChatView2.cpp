/*
 * Defines the destructor of a form view without behaviour of its own.
 */
#include "game/CChatView2.h"

CChatView2::~CChatView2() = default;
