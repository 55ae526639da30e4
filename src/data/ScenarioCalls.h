// The reload a scenario load asks of the texture loader: the graphics rows
// whose names changed.
#pragma once

// CReSur::LoadStep with kind 2 (scenario rows) or 3 (shared rows).
bool ReloadChangedRows(int kind);
