#include "mainwindow/layout/LayoutRules.h"

#include "mainwindow/layout/frmMain.h"

#include <vector>

namespace mainwindow {

namespace {

using namespace layout_rules;
using forms::Control;

// The five patterns that size the controls of a section panel.
enum class Pattern {
    P2, // field to the right margin
    P3, // button at the right margin
    P4, // field up to its button
    P5, // value and unit before a button
};

struct FieldToButton {
    Control* field;
    Control* button;
};

struct ValueUnitButton {
    Control* text;
    Control* combo;
    Control* button;
};

// One section's row of the layout table. P1 (the panels) always runs first;
// the other patterns run in the order given.
struct SectionLayout {
    std::vector<PictureBox*> panels;
    std::vector<Control*> fieldsToMargin;
    std::vector<Control*> buttonsAtMargin;
    std::vector<FieldToButton> fieldsToButton;
    std::vector<ValueUnitButton> valueUnits;
    std::vector<Pattern> order;
};

std::vector<SectionLayout> section_table(frmMain& f)
{
    using enum Pattern;
    return {
        // GENERAL
        { { &f.Picture11 }, { &f.Text1, &f.Text2, &f.Text3, &f.Text4 },
            { &f.Command23, &f.Command24, &f.Command49 },
            { { &f.Combo2, &f.Command23 }, { &f.Combo3, &f.Command24 }, { &f.Combo17, &f.Command49 } }, {},
            { P2, P3, P4 } },
        // COMPANY
        { { &f.Picture19 }, {}, { &f.Command39 }, { { &f.Combo9, &f.Command39 } }, {}, { P3, P4 } },
        // NOTES
        { { &f.Picture24 }, { &f.Text48 }, {}, {}, {}, { P2 } },
        // IMAGE
        { { &f.Picture25 }, { &f.Text19 }, {}, {}, {}, { P2 } },
        // TEMPLATE
        { { &f.Picture26 }, {}, { &f.Command41 }, { { &f.Combo18, &f.Command41 } }, {}, { P3, P4 } },
        // LOCATION
        { { &f.Picture13 }, { &f.Text25, &f.Text26, &f.Text27, &f.Text29 },
            { &f.Command34, &f.Command35, &f.Command36, &f.Command37, &f.Command38 },
            { { &f.Combo12, &f.Command34 }, { &f.Combo13, &f.Command35 }, { &f.Combo14, &f.Command36 },
                { &f.Combo15, &f.Command37 }, { &f.Combo16, &f.Command38 } },
            {}, { P3, P2, P4 } },
        // FACILITIES
        { { &f.Picture15 }, { &f.Text12, &f.Text13, &f.Text14, &f.Text6, &f.Text21 },
            { &f.Command15, &f.Command16, &f.Command17, &f.Command18 }, {},
            { { &f.Text15, &f.Combo4, &f.Command15 }, { &f.Text16, &f.Combo5, &f.Command16 },
                { &f.Text17, &f.Combo6, &f.Command17 }, { &f.Text18, &f.Combo7, &f.Command18 } },
            { P2, P3, P5 } },
        // FINANCIAL
        { { &f.Picture17, &f.Picture27 }, { &f.Text5 },
            { &f.Command28, &f.Command29, &f.Command30, &f.Command33, &f.Command32, &f.Command11, &f.Command13 },
            { { &f.Combo10, &f.Command28 }, { &f.Text7, &f.Command29 }, { &f.Text8, &f.Command30 },
                { &f.Text9, &f.Command33 }, { &f.Text10, &f.Command32 } },
            { { &f.Text11, &f.Combo19, &f.Command11 } }, { P2, P3, P4, P5 } },
    };
}

// P1: the panel spans the content less its left margin.
void panel_width(frmMain& f, PictureBox& panel)
{
    set(panel, Width, f.Picture9.width() - 120);
}

// P2: a field reaches to 600 twips before its panel's right edge.
void field_to_margin(Control& field)
{
    set(field, Width, field.container()->width() - field.left() - 600);
}

// P3: a button ends 600 twips before its panel's right edge.
void button_at_margin(Control& button)
{
    set(button, Left, button.container()->width() - button.width() - 600);
}

// P4: a field ends 80 twips before its button.
void field_to_button(const FieldToButton& row)
{
    set(*row.field, Width, row.button->left() - row.field->left() - 80);
}

// P5: a value and its unit share the room before their button.
void value_unit(const ValueUnitButton& row)
{
    set(*row.text, Width, (row.button->left() - row.text->left()) / 2.0 - 40);
    set(*row.combo, Left, row.text->left() + row.text->width() + 80);
    set(*row.combo, Width, row.button->left() - row.combo->left() - 80);
}

void run_pattern(const SectionLayout& section, Pattern pattern)
{
    switch (pattern) {
    case Pattern::P2:
        for (Control* field : section.fieldsToMargin)
            field_to_margin(*field);
        break;
    case Pattern::P3:
        for (Control* button : section.buttonsAtMargin)
            button_at_margin(*button);
        break;
    case Pattern::P4:
        for (const FieldToButton& row : section.fieldsToButton)
            field_to_button(row);
        break;
    case Pattern::P5:
        for (const ValueUnitButton& row : section.valueUnits)
            value_unit(row);
        break;
    }
}

// The depreciation row closes the FINANCIAL section: the frequency under the
// currency, "per" before it, the percentage up to "per".
void depreciation_row(frmMain& f)
{
    set(f.Combo8, Left, f.Combo19.left());
    set(f.Combo8, Width, f.Combo19.width());
    set(f.Label28, Left, f.Combo8.left() - 410);
    set(f.Combo11, Width, f.Label28.left() - f.Combo11.left() - 120);
}

}

void layout_section_panels(frmMain& f)
{
    for (const SectionLayout& section : section_table(f)) {
        for (PictureBox* panel : section.panels)
            panel_width(f, *panel);
        for (Pattern pattern : section.order)
            run_pattern(section, pattern);
    }
    depreciation_row(f);
}

}
