# files of src/calc
