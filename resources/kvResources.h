#pragma once
// Pictures compiled into the program (GIF icons, the BMP start-up picture);
// RGB(192,192,192) is their transparent colour. Drawn by draw_pictures.py.
// The GIFs mark that colour transparent themselves: make icons with
// `new FXGIFIcon(app, data)` and default options (with IMAGE_ALPHACOLOR the
// transparent corners would show grey). The BMP has no transparency:
// FXBMPIcon(app, data_splash, FXRGB(192,192,192), IMAGE_ALPHACOLOR).

extern const unsigned char data_app_icon[];
extern const unsigned char data_app_mini[];
extern const unsigned char data_browse_cases[];
extern const unsigned char data_browse_readings[];
extern const unsigned char data_browse_templates[];
extern const unsigned char data_calendar[];
extern const unsigned char data_chart_bar[];
extern const unsigned char data_chart_line[];
extern const unsigned char data_chart_point[];
extern const unsigned char data_db_properties[];
extern const unsigned char data_export[];
extern const unsigned char data_help[];
extern const unsigned char data_import[];
extern const unsigned char data_inputs[];
extern const unsigned char data_manual_reading[];
extern const unsigned char data_new_db[];
extern const unsigned char data_new_template[];
extern const unsigned char data_open_db[];
extern const unsigned char data_reports_ca[];
extern const unsigned char data_reports_cca[];
extern const unsigned char data_reports_mca[];
extern const unsigned char data_reports_pot[];
extern const unsigned char data_reports_vacc[];
extern const unsigned char data_reports_vacd[];
extern const unsigned char data_settings_printer[];
extern const unsigned char data_settings_readers[];
extern const unsigned char data_species_bovine[];
extern const unsigned char data_species_equine[];
extern const unsigned char data_species_others[];
extern const unsigned char data_species_ovine[];
extern const unsigned char data_species_poultry[];
extern const unsigned char data_species_swine[];
extern const unsigned char data_splash[];
extern const unsigned char data_start_reading[];
extern const unsigned char data_tool_close[];
extern const unsigned char data_tool_hide[];
extern const unsigned char data_tool_show[];
