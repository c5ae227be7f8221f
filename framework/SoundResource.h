#pragma once
// Sounds kept in the program's resources (type "sound").

// Plays the resource asynchronously from memory, with no default sound and
// without cutting a sound already playing. False when there is no such
// resource or it could not be started.
bool PlaySoundResource(int id);
