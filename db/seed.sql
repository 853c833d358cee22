/*
  Data of a new database, run after schema.sql has been committed.

  Catalog layout: the row with ID = N * 10 of category N is its heading
  (not an entry) and carries EDITABLECAT = 1 when the catalog editor may
  change the category. The entries have IDs above N * 10.
  Rows 0 and 1 are the no/yes pair.
*/

INSERT INTO SYSTEM_PARAMS (NAME, "VALUE") VALUES ('DB_VER', '7');

INSERT INTO CATALOG (ID, CATNUM, CATNAME, NAME, SORTNUM, ISOLD, EDITABLECAT) VALUES (0, 0, 'Да/Нет', 'Нет', 0, 0, 0);
INSERT INTO CATALOG (ID, CATNUM, CATNAME, NAME, SORTNUM, ISOLD, EDITABLECAT) VALUES (1, 0, 'Да/Нет', 'Да', 1, 0, 0);

/* 100: gender of a worker and the gender wanted on an order point. */
INSERT INTO CATALOG (ID, CATNUM, CATNAME, NAME, SORTNUM, ISOLD, EDITABLECAT) VALUES (1000, 100, 'Пол', 'Пол', 0, 0, 0);
INSERT INTO CATALOG (ID, CATNUM, CATNAME, NAME, SORTNUM, ISOLD, EDITABLECAT) VALUES (1001, 100, 'Пол', 'Мужской', 1, 0, 0);
INSERT INTO CATALOG (ID, CATNUM, CATNAME, NAME, SORTNUM, ISOLD, EDITABLECAT) VALUES (1002, 100, 'Пол', 'Женский', 2, 0, 0);
INSERT INTO CATALOG (ID, CATNUM, CATNAME, NAME, SORTNUM, ISOLD, EDITABLECAT) VALUES (1003, 100, 'Пол', 'Любой', 3, 0, 0);

/* 200: computer skill, listed in ID order. */
INSERT INTO CATALOG (ID, CATNUM, CATNAME, NAME, SORTNUM, ISOLD, EDITABLECAT) VALUES (2000, 200, 'Уровень владения ПК', 'Уровень владения ПК', 0, 0, 1);
INSERT INTO CATALOG (ID, CATNUM, CATNAME, NAME, SORTNUM, ISOLD, EDITABLECAT) VALUES (2001, 200, 'Уровень владения ПК', 'Не владеет', 1, 0, 0);
INSERT INTO CATALOG (ID, CATNUM, CATNAME, NAME, SORTNUM, ISOLD, EDITABLECAT) VALUES (2002, 200, 'Уровень владения ПК', 'Начальный', 2, 0, 0);
INSERT INTO CATALOG (ID, CATNUM, CATNAME, NAME, SORTNUM, ISOLD, EDITABLECAT) VALUES (2003, 200, 'Уровень владения ПК', 'Уверенный пользователь', 3, 0, 0);
INSERT INTO CATALOG (ID, CATNUM, CATNAME, NAME, SORTNUM, ISOLD, EDITABLECAT) VALUES (2004, 200, 'Уровень владения ПК', 'Продвинутый', 4, 0, 0);

/* 400: worker status. 4001 is given to a new worker, 4004 on dismissal. */
INSERT INTO CATALOG (ID, CATNUM, CATNAME, NAME, SORTNUM, ISOLD, EDITABLECAT) VALUES (4000, 400, 'Статус сотрудника', 'Статус сотрудника', 0, 0, 1);
INSERT INTO CATALOG (ID, CATNUM, CATNAME, NAME, SORTNUM, ISOLD, EDITABLECAT) VALUES (4001, 400, 'Статус сотрудника', 'Новый', 1, 0, 0);
INSERT INTO CATALOG (ID, CATNUM, CATNAME, NAME, SORTNUM, ISOLD, EDITABLECAT) VALUES (4002, 400, 'Статус сотрудника', 'Работает', 2, 0, 0);
INSERT INTO CATALOG (ID, CATNUM, CATNAME, NAME, SORTNUM, ISOLD, EDITABLECAT) VALUES (4003, 400, 'Статус сотрудника', 'В резерве', 3, 0, 0);
INSERT INTO CATALOG (ID, CATNUM, CATNAME, NAME, SORTNUM, ISOLD, EDITABLECAT) VALUES (4004, 400, 'Статус сотрудника', 'Уволен', 4, 0, 0);

/* 600: own departments of the agency. */
INSERT INTO CATALOG (ID, CATNUM, CATNAME, NAME, SORTNUM, ISOLD, EDITABLECAT) VALUES (6000, 600, 'Подразделения', 'Подразделения', 0, 0, 1);
INSERT INTO CATALOG (ID, CATNUM, CATNAME, NAME, SORTNUM, ISOLD, EDITABLECAT) VALUES (6001, 600, 'Подразделения', 'Основное', 1, 0, 0);
INSERT INTO CATALOG (ID, CATNUM, CATNAME, NAME, SORTNUM, ISOLD, EDITABLECAT) VALUES (6002, 600, 'Подразделения', 'Склады', 2, 0, 0);
INSERT INTO CATALOG (ID, CATNUM, CATNAME, NAME, SORTNUM, ISOLD, EDITABLECAT) VALUES (6003, 600, 'Подразделения', 'Торговля', 3, 0, 0);
