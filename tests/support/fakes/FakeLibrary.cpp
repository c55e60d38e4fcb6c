/*
 * Loading the grid window logs the call and registers its memory window in the neighbour registry.
 */
#include "support/fakes/FakeLibrary.h"

#include "core/neighbours/Neighbours.h"

FakeLibrary::~FakeLibrary() = default;

void FakeLibrary::frmDataGrid_Load()
{
    m_log.add("frmDataGrid_Load");
    neighbours().windows.frmDataGrid = &frmDataGrid;
}
