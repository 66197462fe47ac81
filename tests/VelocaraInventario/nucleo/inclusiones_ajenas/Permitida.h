#pragma once

// Never compiled: a header of the checked folder itself, which Ajena.h may include.
