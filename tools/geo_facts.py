"""Public facts typed in for the geographic data: which Natural Earth admin-0 units are
listed as countries and under what English name, and the port names of the source that
are too long for the 25-character name field."""

# Natural Earth units that are not countries in their own right (dependencies, disputed
# or uninhabited areas); they stay off the country list.
NOT_COUNTRIES = {
    "Antarctica", "American Samoa", "Ashmore and Cartier Is.", "Bermuda", "Br. Indian Ocean Ter.",
    "British Virgin Is.", "Cayman Is.", "Faeroe Is.", "Falkland Is.", "S. Geo. and the Is.", "Åland",
    "Fr. S. Antarctic Lands", "Guam", "Heard I. and McDonald Is.", "Hong Kong", "Macao", "Montserrat",
    "Curaçao", "Aruba", "Sint Maarten", "Niue", "Norfolk Island", "N. Mariana Is.", "Pitcairn Is.",
    "St-Barthélemy", "Saint Helena", "Anguilla", "St-Martin", "St. Pierre and Miquelon",
    "Turks and Caicos Is.", "Guernsey", "Jersey", "Isle of Man", "U.S. Virgin Is.",
    "Wallis and Futuna Is.", "Indian Ocean Ter.", "Siachen Glacier", "N. Cyprus", "Somaliland",
    "Cook Is.",
}

# The short forms of Natural Earth written out as a navigator reads them.
COUNTRY_NAMES = {
    "Antigua and Barb.": "Antigua and Barbuda",
    "Bosnia and Herz.": "Bosnia and Herzegovina",
    "Central African Rep.": "Central African Republic",
    "Dem. Rep. Congo": "DR Congo",
    "Dominican Rep.": "Dominican Republic",
    "Eq. Guinea": "Equatorial Guinea",
    "Fr. Polynesia": "French Polynesia",
    "Marshall Is.": "Marshall Islands",
    "S. Sudan": "South Sudan",
    "Solomon Is.": "Solomon Islands",
    "St. Kitts and Nevis": "Saint Kitts and Nevis",
    "St. Vin. and Gren.": "St Vincent and Grenadines",
    "United States of America": "United States",
    "W. Sahara": "Western Sahara",
    "eSwatini": "Eswatini",
    "Macedonia": "North Macedonia",
    "Congo": "Congo",
    "Cabo Verde": "Cape Verde",
    "Czechia": "Czech Republic",
    "Côte d'Ivoire": "Côte d'Ivoire",
    "São Tomé and Principe": "São Tomé and Príncipe",
}

# Port names of the source over 25 characters, and a few that name the place oddly.
PORT_NAMES = {
    "San Nicolas de los Arroyos": "San Nicolas",
    "Trois-Rivieres (Three Rivers)": "Trois-Rivieres",
    "El Iskandariya (Alexandria)": "Alexandria",
    "Puerto del Rosario-Fuerteventura": "Puerto del Rosario",
    "Las Palmas de Gran Canaria": "Las Palmas",
    "Puerto Santo Tomas de Castilla": "Santo Tomas de Castilla",
    "Panjang (Lampung, Sumatra)": "Panjang",
    "Jawaharlal Nehru (Nhava Sheva)": "Nhava Sheva",
    "Port Klang (Pelabuhan Klang)": "Port Klang",
    "Karachi-muhammad Bin Qasim": "Muhammad Bin Qasim",
    "Pto Seguro/col Mariano Roque Alonso": "Mariano Roque Alonso",
    "Saint-Denis de la Reunion Apt": "Saint-Denis (Reunion)",
    "Saint Petersburg (ex Leningrad)": "Saint Petersburg",
    "Bangkok Modern Terminals/Bangkok": "Bangkok Modern Terminals",
    "La Goulette Nord (Halqueloued)": "La Goulette Nord",
    "Hampton-Williamsburg-Newport News Apt": "Newport News",
    "Howard Beach/Queens/New York": "Howard Beach",
    "Long Island City/Queens/New York": "Long Island City",
    "Charlotte Amalie, Saint Thomas": "Charlotte Amalie",
    "Christiansted, Saint Croix": "Christiansted",
}

# City names of GeoNames over 25 characters that a large city goes by.
CITY_NAMES = {
    "San Nicolás de los Arroyos": "San Nicolás",
    "San Fernando del Valle de Catamarca": "Catamarca",
    "Santiago de los Caballeros": "Santiago (Dominican Rep.)",
    "Santo Domingo de los Colorados": "Santo Domingo (Ecuador)",
    "Las Palmas de Gran Canaria": "Las Palmas",
    "San Cristóbal de las Casas": "San Cristóbal",
}
