#pragma once
// The one test of a tap that the finale and both fights share.
//
// A new press is a touch or a click that began in this frame: each finger
// counts once, when it touches (a finger held down counts no more), and a
// second finger that taps while the first is still down counts too. A press
// that begins on a button of the user interface belongs to the button and is
// no tap for the fight, so pressing "restart" never punches the enemy.

/// Whether a new press began this frame outside the user interface's buttons.
bool NewPress();
