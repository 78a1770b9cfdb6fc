// vl_CExpressionViewCreator: the registry that maps an expression's view id to the maker
// of its view under the graph's plot, and the template that makes one view class.
#pragma once

#include "qel_FourCharCode.h"

#include <map>
#include <memory>

class qel_CSuperView;
class vl_CExpression;
class vl_CExpressionBaseView;
class vl_CGraph;
class vl_CGraphView;

// Makes the view of one kind of expression. Create answers a new view in the super view
// (the expression list's stack, or a frame in tests); the caller owns it until it is put
// into the view tree. Expression, graph and graph view are borrowed (the graph view may be
// null). Main thread.
class vl_CExpressionViewCreator {
public:
    using CRegistry = std::map<qel_FourCC, std::unique_ptr<vl_CExpressionViewCreator>>;

    virtual ~vl_CExpressionViewCreator() = default;
    virtual vl_CExpressionBaseView* Create(qel_CSuperView* listView, vl_CExpression& expression, vl_CGraph& graph,
                                           vl_CGraphView* graphView) const = 0;

    // The process-wide registry, made on first use with the program's entries: 'BchE' bar
    // chart formulas, 'QuLE' quantile lines, 'PlVE' plotted values, 'PlFE' plotted
    // functions, 'MvVE' movable values, 'MvLE' movable lines, 'MdME' median-median and
    // 'LSRE' least-squares lines.
    static CRegistry& GetRegistry();
    // Enters the creator under the view id; a later entry for an id replaces the earlier
    // one. A null creator removes the entry.
    static void Register(qel_FourCC viewID, std::unique_ptr<vl_CExpressionViewCreator> creator);
    // The view the registry's creator for the expression's view id makes; null for an id
    // without an entry.
    static vl_CExpressionBaseView* CreateView(const CRegistry& registry, qel_CSuperView* listView,
                                              vl_CExpression& expression, vl_CGraph& graph,
                                              vl_CGraphView* graphView);
};

// The creator of views of class View for expressions of class Expression: View is made
// with the four arguments of Create.
template <class Expression, class View>
class vl_LStdExpressionViewCreator final : public vl_CExpressionViewCreator {
public:
    vl_CExpressionBaseView* Create(qel_CSuperView* listView, vl_CExpression& expression, vl_CGraph& graph,
                                   vl_CGraphView* graphView) const override
    {
        return new View(listView, expression, graph, graphView);
    }
};
