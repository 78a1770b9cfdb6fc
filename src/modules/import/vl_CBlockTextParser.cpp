#include "vl_CBlockTextParser.h"

#include "vl_CImportTokenizer.h"
#include "vl_UCaseTextImport.h"

void vl_CBlockTextParser::Parse(vl_CImportTokenizer& tokenizer, vl_CImportResults& results)
{
    vl_CTextImporter* importer = vl_UCaseTextImport::ChooseImporter(vl_GetTextImporterList(), tokenizer);
    if (importer == nullptr)
        return;
    tokenizer.Rewind();
    importer->Parse(tokenizer, results, false);
}
