// Registers the save folder's record (SaveData, with the save file's keys as field names)
// with the type registry. The app and test fixtures call it at start-up; SaveSystem also
// registers the record on first use if nobody has.
#pragma once

void RegisterSaveTypes();
