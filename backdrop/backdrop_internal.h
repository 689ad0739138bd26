// What the backdrop's own files share and nobody else needs.
#pragma once

// The two colours that AddNebula keeps from one call to the next, back to zero.
void ResetNebulaColours();
